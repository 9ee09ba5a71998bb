// The whole program on the fake engine: the main window made, its files in a folder of the
// test's own, and frames run the way the message loop runs them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "bytes/byte_codec.h"
#include "fake_engine.h"
#include "frame/main_form.h"
#include "state/program_state.h"

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // FormCreate as the program makes it, and the first engine frame (the scene loads).
    void Start();
    // Start, a click on Start, and the level caption's second: level 1 in play.
    void StartPlaying();
    // A new run of the program in the same game folder, as a restart makes it: a fresh engine
    // and main window, FormCreate, and the first frame.
    void StartAgain();
    // A key pressed for one frame and let go.
    void Tap(int code);
    // One engine frame, seconds after the previous one; timers tick before it as in the loop.
    void RunFrame(double seconds = 1.0 / 60);
    // Runs frames for seconds of game time.
    void RunFor(double seconds);
    // Moves the pointer to world (x, y): the system cursor over the window's field, and the
    // engine's fractions for full screen.
    void PointAt(double x, double y);
    // The chain becomes one egg on track 2, one step before the snake: the next frame of play
    // feeds it to the snake.
    void EggAtTheSnake();
    void WriteDataFile(const char* name, const TBytes& bytes);
    TBytes ReadDataFile(const char* name) const;
    bool DataFileExists(const char* name) const;

    FakeEngine* fake = nullptr;
    std::filesystem::path folder;
    // Runs in every Start between FormCreate and the first frame (a test seeds the game's
    // random generator there, after the program has seeded it from the clock).
    std::function<void()> afterFormCreate;
    std::unique_ptr<TMainForm> form;

    // The program-wide state as a fresh process has it, and a new main window.
    void NewProgram();
};
