// A game on the fake engine, set up as scene loading sets it up, with helpers to place eggs and
// step time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "fake_engine.h"
#include "gameplay/conveyor.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/gun.h"
#include "gameplay/hen.h"
#include "gameplay/missile.h"
#include "gameplay/random.h"
#include "gameplay/snake.h"
#include "state/program_state.h"

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An egg of colour on the track at (x, y) rolling in direction, appended to the chain.
    TEgg& AddEgg(uint8_t color, int x, int y, uint8_t direction = dirDown);
    // An egg of colour still waiting for a hen.
    TEgg& AddWaitingEgg(uint8_t color);
    // Uses track 1 or 2 without a level start.
    void UseTrack(int kind);
    // Advances the clock by seconds and runs one game update.
    void Frame(double seconds = 1.0 / 60);
    TEgg& Egg(int index) { return *Game->Eggs.at(static_cast<size_t>(index)); }

    FakeEngine* fake = nullptr;
    std::unique_ptr<TGame> game;
    std::unique_ptr<TConv> conv;
    std::unique_ptr<TMouse> mouse;
    std::unique_ptr<TSnake> snake;
};
