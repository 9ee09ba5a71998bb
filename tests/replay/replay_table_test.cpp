// Recording the game's readings at the engine's table and playing them back.
#include "replay/replay_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "fake_engine.h"

namespace {

// What a game's frame reads, in a game's order; the answers are collected to compare.
std::vector<double> PlayFrame() {
    std::vector<double> seen;
    iFrameBegin();
    seen.push_back(iSystemTimer());
    for (int kind = iWindowEvent(); kind != weNone; kind = iWindowEvent()) seen.push_back(kind);
    seen.push_back(iWindowEvent());
    seen.push_back(iKeyDown(57));
    seen.push_back(iKeyClick(25));
    seen.push_back(iMouseX());
    seen.push_back(iMouseY());
    seen.push_back(iMouseButtonClick(0));
    seen.push_back(iPadCount());
    seen.push_back(iPadAxis(0));
    int rect[4];
    iWindowFieldRect(rect);
    seen.insert(seen.end(), rect, rect + 4);
    int cursor[2];
    iCursorPos(cursor);
    seen.insert(seen.end(), cursor, cursor + 2);
    seen.push_back(iExitRequested());
    return seen;
}

TEST(ReplayTable, APlaybackAnswersTheGameAsTheEngineDidWhenRecorded) {
    FakeEngine& fake = InstallFakeEngine();
    TRecording header;
    header.seed = 42;
    LibInit(StartRecording(&fake.Table(), header));
    std::vector<std::vector<double>> recorded;
    for (int frame = 0; frame < 30; ++frame) {
        fake.Advance(1.0 / 60 + frame * 1e-7);
        if (frame == 3) fake.PressKey(57);
        if (frame == 5) fake.ReleaseKey(57);
        if (frame == 7) fake.ClickMouse();
        if (frame == 9) fake.windowEvents = {weDeactivate, weActivate};
        if (frame == 11) fake.ConnectPad(), fake.TiltPad(0, -0.75f);
        fake.mouseX = 0.1f + frame * 0.01f;
        fake.BeginFrame();
        recorded.push_back(PlayFrame());
        fake.EndFrame();
    }
    const TRecording recording = CurrentRecording();
    EXPECT_EQ(recording.frames, 30u);
    EXPECT_EQ(recording.seed, 42u);
    std::string error;
    const auto file = DecodeRecording(EncodeRecording(recording), error);
    ASSERT_TRUE(file) << error;

    // A fresh engine whose player does nothing: every answer comes from the recording.
    FakeEngine& idle = InstallFakeEngine();
    LibInit(StartPlayback(&idle.Table(), *file));
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_EQ(PlayFrame(), recorded[frame]) << "frame " << frame;
        EXPECT_EQ(PlaybackState().ended, frame == 29);
    }
    TPlayback state = PlaybackState();
    EXPECT_EQ(state.frames, 30u);
    EXPECT_FALSE(state.outOfStep);
    // The frame that follows has nothing to play: no input, and the clock stands still.
    idle.PressKey(57);
    idle.BeginFrame();
    const std::vector<double> after = PlayFrame();
    EXPECT_EQ(after[0], recorded.back()[0]);
    EXPECT_EQ(after[2], 0);
    state = PlaybackState();
    EXPECT_TRUE(state.ended);
    EXPECT_FALSE(state.outOfStep);
}

TEST(ReplayTable, AGameThatGoesAnotherWayIsToldWhere) {
    FakeEngine& fake = InstallFakeEngine();
    LibInit(StartRecording(&fake.Table(), TRecording{}));
    iFrameBegin();
    iSystemTimer();
    iKeyDown(57);
    const TRecording recording = CurrentRecording();

    LibInit(StartPlayback(&InstallFakeEngine().Table(), recording));
    iFrameBegin();
    iSystemTimer();
    EXPECT_EQ(iMouseButtonClick(0), 0);
    const TPlayback state = PlaybackState();
    EXPECT_TRUE(state.outOfStep);
    EXPECT_FALSE(state.ended);
    EXPECT_EQ(state.fault, "the game reads iMouseButtonClick where the recording holds iKeyDown");
}

}  // namespace
