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
    TickBegins();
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
    TickEnds();
    return seen;
}

TEST(ReplayTable, APlaybackAnswersTheGameAsTheEngineDidWhenRecorded) {
    FakeEngine& fake = InstallFakeEngine();
    TRecording header;
    header.seed = 42;
    LibInit(ReplayTable(&fake.Table()));
    StartRecording(header);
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
    // Between ticks the loop keeps its pace with the engine's clock, unrecorded.
    fake.Advance(0.5);
    EXPECT_EQ(iSystemTimer(), fake.clock);
    const TRecording recording = FinishRecording();
    EXPECT_FALSE(Recording());
    EXPECT_EQ(recording.frames, 30u);
    EXPECT_EQ(recording.seed, 42u);
    std::string error;
    const auto file = DecodeRecording(EncodeRecording(recording), error);
    ASSERT_TRUE(file) << error;

    // A fresh engine whose player does nothing: every answer comes from the recording.
    FakeEngine& idle = InstallFakeEngine();
    LibInit(ReplayTable(&idle.Table()));
    StartPlayback(*file);
    EXPECT_EQ(iSystemTimer(), idle.clock);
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
    LibInit(ReplayTable(&fake.Table()));
    StartRecording(TRecording{});
    TickBegins();
    iSystemTimer();
    iKeyDown(57);
    TickEnds();
    const TRecording recording = FinishRecording();

    LibInit(ReplayTable(&InstallFakeEngine().Table()));
    StartPlayback(recording);
    TickBegins();
    iSystemTimer();
    EXPECT_EQ(iMouseButtonClick(0), 0);
    const TPlayback state = PlaybackState();
    EXPECT_TRUE(state.outOfStep);
    EXPECT_FALSE(state.ended);
    EXPECT_EQ(state.fault, "the game reads iMouseButtonClick where the recording holds iKeyDown");
}

TEST(ReplayTable, ARecordingStartedInATickBeginsWithEverythingTheTickRead) {
    FakeEngine& fake = InstallFakeEngine();
    LibInit(ReplayTable(&fake.Table()));
    fake.PressKey(28);
    fake.BeginFrame();
    TickBegins();  // a tick like any other, until the game starts in it
    const double now = iSystemTimer();
    EXPECT_EQ(iKeyClick(28), 1);
    StartRecording(TRecording{});
    iMouseX();
    TickEnds();
    const TRecording recording = FinishRecording();
    EXPECT_EQ(recording.frames, 1u);

    TReadingReader reader(recording.readings);
    EXPECT_TRUE(reader.Frame());
    EXPECT_EQ(reader.Time(), now);
    EXPECT_EQ(reader.Int(TReading::KeyClicked), 1);
    EXPECT_EQ(reader.Float(TReading::MouseX), fake.mouseX);
    EXPECT_TRUE(reader.AtEnd());
    // A tick in which no game starts leaves nothing behind.
    TickBegins();
    iKeyClick(28);
    TickEnds();
    EXPECT_EQ(FinishRecording().readings.size(), 0u);
}

}  // namespace
