// A game on the fake engine set up as scene loading sets it up, resumed from a saved game as
// the restart resumes it, and played frame by frame as the frame loop plays it.
#pragma once

#include <cstdint>
#include <memory>

#include "fake_engine.h"
#include "gameplay/conveyor.h"
#include "gameplay/game.h"
#include "gameplay/snake.h"
#include "storage/saved_game.h"

class TFuzzGame {
public:
    // A fresh fake engine, the random sequence of seed, and a loaded game with an empty chain.
    explicit TFuzzGame(uint64_t seed = 20240601);
    ~TFuzzGame();
    TFuzzGame(const TFuzzGame&) = delete;
    TFuzzGame& operator=(const TFuzzGame&) = delete;

    TGame& Game() { return *game; }
    FakeEngine& Fake() { return *fake; }

    // What the new instance does with a saved game that passed its check: the restore, the
    // play field and the track, then the player's unpausing.
    void Resume(const TSavedGame& saved);
    // Puts the cursor on the sprite of the index-th egg (counted round the chain) when that egg
    // is on the track, so that the gun aims at it.
    void AimAtEgg(size_t index);
    // One frame of play: the belt, the mouse, the game, its events as the game flow takes them
    // (a won level or a lost life starts the next level), the gun aimed at the cursor, and a
    // shot when fire is set. False once the game is over.
    bool Frame(double seconds, bool fire);

private:
    FakeEngine* fake = nullptr;
    std::unique_ptr<TConv> conv;
    std::unique_ptr<TMouse> mouse;
    std::unique_ptr<TSnake> snake;
    std::unique_ptr<TGame> game;
};
