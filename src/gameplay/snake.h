// The snake at the end of the track: idles, swallows shot eggs, opens and closes its mouth while
// a life is lost, and freezes while the game ends.
#pragma once

#include <cstdint>

#include "state/game_state.h"

class TSnake {
public:
    int32_t Frame = 0;  // 1..3 idle, 4..5 open mouth
    long double FrameInterval = 0;
    long double LastFrameTime = 0;
    long double X = 0;
    long double Y = 0;
    int Textures[6] = {};  // 1..5
    int Sprite = 0;
    bool Eating = false;

    void Load();
    // Idle in its place, as loaded: a new game starts from the same snake every time.
    void Restart();
    // One picture step as the state asks: the idle loop or a swallow in play, the open mouth
    // while a life is lost, nothing new in any other state.
    void Update(TGameState state);
    // A shot egg went into the mouth: picture 5 for one step, then the idle loop.
    void StartEating(long double now);
    // An egg of the chain reached the snake: picture 5 now.
    void ShowMouth(long double now);

private:
    void ShowFrame() const;
};
