// What a frame of the game can end in, reported by the game for the frame loop to turn into the
// game state, the timers, the pictures and the sounds of the game flow.
#pragma once

#include <cstdint>

enum class TGameEvent : uint8_t {
    LevelWon,       // the chain is empty: the next level's caption follows
    LifeLost,       // an egg reached the snake and a life is left: the level is played again
    GameOver,       // an egg reached the snake with the last life
    ShotSwallowed,  // the snake caught the flying egg
};
