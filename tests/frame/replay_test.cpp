// Games recorded through the whole program and played back by the verifier.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "frame/game_recording.h"
#include "frame/verify.h"
#include "frame/watch_flow.h"
#include "gameplay/game.h"
#include "gameplay/random.h"
#include "menus/exit_menu.h"
#include "menus/records_menu.h"
#include "program_fixture.h"
#include "replay/replay_table.h"
#include "storage/entry_recordings.h"
#include "storage/settings.h"

namespace {

class ReplayTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        LibInit(ReplayTable(&fake->Table()));
    }
    void TearDown() override {
        ReplayTable(nullptr);
        ProgramFixture::TearDown();
    }

    // A player who shoots somewhere every few frames (and sometimes pauses) until the game is
    // over; false when it is not over after maxSeconds of play.
    // midway: called once, in play, half a minute into the game.
    bool PlayToTheEnd(double maxSeconds, const std::function<void()>& midway = {}) {
        afterFormCreate = [] { RandomSeed(7); };
        Start();
        PointAt(6, 8);
        fake->ClickMouse();
        RunFrame();
        uint32_t step = 12345;
        bool midwayDone = !midway;
        for (double played = 0; played < maxSeconds; played += 1.0 / 60) {
            if (!midwayDone && played > 30 && GameState == gsPlaying && !GamePaused) {
                midwayDone = true;
                midway();
                if (::testing::Test::HasFatalFailure()) return false;
            }
            step = step * 1103515245u + 12345u;
            if (step % 61 == 0) {
                PointAt(static_cast<double>(step % 28) - 14, static_cast<double>(step / 7 % 20) - 10);
                fake->ClickMouse();
            }
            if (step % 997 == 0) fake->PressKey(25);  // P pauses, and again goes on
            if (step % 997 == 1) fake->ReleaseKey(25);
            RunFrame(1.0 / 60 + (step % 5) * 1e-4);  // the clock's steps are never quite even
            if (LastGameRecording() || MenuScene || GameState == gsNameEntryEdit1) return true;
        }
        ADD_FAILURE() << "still playing level " << Game->Level << " with " << int{Game->Lives} << " lives";
        return false;
    }

    // The boss key or Alt+Enter, and the frames until the window closes to restart.
    void PressRestart(bool bossKey) {
        if (bossKey) {
            Tap(KeyF12);
        } else {
            fake->PressKey(KeyLeftAlt);
            fake->PressKey(KeyEnter);
            RunFrame();
            fake->ReleaseKey(KeyLeftAlt);
            fake->ReleaseKey(KeyEnter);
        }
        for (int frame = 0; frame < 30 && !form->Closed(); ++frame) RunFrame();
        ASSERT_TRUE(form->RestartRequested());
    }
    // The new program in the same folder, brought back when it started hidden; its own seed.
    void ComeBack() {
        afterFormCreate = [this] {
            LibInit(ReplayTable(&fake->Table()));
            RandomSeed(99);
        };
        StartAgain();
        if (!form->ThreeImpact.Running()) {
            fake->windowEvents.push_back(weActivate);
            RunFrame();
        }
    }

    TVerdict Verify(const TRecording& recording, const std::function<void(uint32_t)>& eachFrame = {}) {
        const auto verifyFolder = folder / "verify";
        std::filesystem::create_directories(verifyFolder / "data");
        NewProgram();  // the state of a fresh process, as coopward-verify has it
        return VerifyRecording(recording, verifyFolder.string(), eachFrame);
    }
};

TEST_F(ReplayTest, AGameOverPlaysBackToTheSameEnd) {
    ASSERT_TRUE(PlayToTheEnd(1200));
    const TRecording recording = *LastGameRecording();
    const int32_t score = Game->Score, level = Game->Level;
    const int lives = Game->Lives;
    const uint64_t digest = GameDigest(), places = GamePlacesDigest();
    EXPECT_GT(recording.frames, 600u);

    std::string error;
    const auto file = DecodeRecording(EncodeRecording(recording), error);
    ASSERT_TRUE(file) << error;
    // Every frame is reported once, in order, and the last one's places are the recorded game's
    // to the last bit.
    uint32_t reported = 0;
    uint64_t lastPlaces = 0;
    const TVerdict verdict = Verify(*file, [&](uint32_t frames) {
        EXPECT_EQ(frames, ++reported);
        lastPlaces = GamePlacesDigest();
    });
    EXPECT_EQ(reported, recording.frames);
    EXPECT_EQ(lastPlaces, places);
    EXPECT_TRUE(verdict.played) << verdict.fault;
    EXPECT_EQ(verdict.frames, recording.frames);
    EXPECT_EQ(verdict.score, score);
    EXPECT_EQ(verdict.level, level);
    EXPECT_EQ(verdict.lives, lives);
    EXPECT_EQ(verdict.digest, digest);
}

TEST_F(ReplayTest, ARecordingCutShortOrChangedIsNotPlayedToItsEnd) {
    ASSERT_TRUE(PlayToTheEnd(1200));
    const TRecording recording = *LastGameRecording();
    const uint64_t digest = GameDigest();

    TRecording cut = recording;
    cut.readings.resize(cut.readings.size() * 2 / 3);
    TVerdict verdict = Verify(cut);
    EXPECT_FALSE(verdict.played);
    EXPECT_LT(verdict.frames, recording.frames);

    // Every click of the player moved a little to the left: another game, or one out of step.
    TRecording moved = recording;
    for (size_t i = 0; i + 4 < moved.readings.size(); ++i) {
        if (moved.readings[i] == static_cast<uint8_t>(TReading::MouseX)) {
            moved.readings[i + 4] ^= 0x01;  // the float's sign and high exponent bits stay
            i += 4;
        }
    }
    verdict = Verify(moved);
    EXPECT_TRUE(!verdict.played || verdict.digest != digest) << verdict.fault;
}

TEST_F(ReplayTest, AnEntrysGameIsWatchedFromTheTableToItsScoreAndAKeyEndsIt) {
    ASSERT_TRUE(PlayToTheEnd(1200));
    const int32_t score = Game->Score;
    ASSERT_EQ(GameState, gsNameEntryEdit1) << "the score makes the table";
    const int rank = NewRecordRank;
    Tap(18);        // E
    Tap(KeyEnter);  // ends the editing
    Tap(KeyDown);   // the additional text
    Tap(KeyDown);   // OK
    Tap(KeyEnter);
    ASSERT_EQ(GameState, gsConfirmSubmit);
    ExitMenu->Item = 1;
    Tap(KeyEscape);  // not sent: the table
    ASSERT_EQ(GameState, gsRecords);
    EXPECT_TRUE(RecordsMenu->Watchable.test(static_cast<size_t>(rank - 1)));

    // Up from Back reaches the recorded entry; Enter plays it, from the main menu's Start.
    RecordsMenu->Item = riBack;
    Tap(KeyUp);
    ASSERT_EQ(RecordsMenu->Item, riLine1 + rank - 1);
    Tap(KeyEnter);
    ASSERT_TRUE(Watching());
    int32_t watchedScore = -1;
    for (int frame = 0; frame < 200000 && Watching(); ++frame) {
        if (!MenuScene) watchedScore = Game->Score;
        RunFrame();
    }
    EXPECT_FALSE(Watching());
    EXPECT_EQ(watchedScore, score);
    EXPECT_EQ(GameState, gsRecords);
    EXPECT_EQ(Records.Entry(rank).Score, score);  // the table is the player's own again

    // Any key leaves at once, back on the table, and does nothing more.
    Tap(KeyEnter);
    ASSERT_TRUE(Watching());
    RunFor(3);
    ASSERT_FALSE(MenuScene);
    Tap(KeyEscape);
    RunFrame();
    EXPECT_FALSE(Watching());
    EXPECT_EQ(GameState, gsRecords);
    EXPECT_TRUE(MenuScene);
    RunFor(3);
    EXPECT_EQ(GameState, gsRecords);
}

TEST_F(ReplayTest, AnOpenedRecordingPlaysOnceTheMenuIsUpAndAMissingOneIsTold) {
    ASSERT_TRUE(PlayToTheEnd(1200));
    const TRecording recording = *LastGameRecording();
    const int32_t score = Game->Score;
    const auto file = folder / "opened.cwrp";
    WriteDataFile("../opened.cwrp", EncodeRecording(recording));

    // A program started with the file: the menu first, then the game plays back to its end.
    StartAgain();
    LibInit(ReplayTable(&fake->Table()));
    WatchWhenReady(file.string());
    RunFrame();
    ASSERT_TRUE(Watching());
    int32_t watchedScore = -1;
    for (int frame = 0; frame < 200000 && Watching(); ++frame) {
        if (!MenuScene) watchedScore = Game->Score;
        RunFrame();
    }
    EXPECT_EQ(watchedScore, score);
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_TRUE(fake->messageBoxes.empty());

    WatchWhenReady((folder / "nowhere.cwrp").string());
    RunFrame();
    EXPECT_FALSE(Watching());
    ASSERT_EQ(fake->messageBoxes.size(), 1u);
    EXPECT_NE(fake->messageBoxes[0].find("cannot be found"), std::string::npos) << fake->messageBoxes[0];
    WriteDataFile("../damaged.cwrp", {'C', 'W', 'R', 'P', 9, 0});
    WatchWhenReady((folder / "damaged.cwrp").string());
    RunFrame();
    EXPECT_FALSE(Watching());
    ASSERT_EQ(fake->messageBoxes.size(), 2u);
    EXPECT_NE(fake->messageBoxes[1].find("version 9"), std::string::npos) << fake->messageBoxes[1];
    EXPECT_EQ(GameState, gsMainMenu);
}

// A game across the boss key or Alt+Enter is one recording, which plays through the restart to
// the game's own end: the saved game loaded back, the new program's draws, its display mode.
class RestartReplayTest : public ReplayTest, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(BossKeyOrAltEnter, RestartReplayTest, ::testing::Bool());

TEST_P(RestartReplayTest, AGameAcrossARestartPlaysBackToTheSameEnd) {
    const bool bossKey = GetParam();
    uint32_t framesBefore = 0;
    ASSERT_TRUE(PlayToTheEnd(1500, [&] {
        const bool windowed = Settings.Windowed;
        PressRestart(bossKey);
        if (HasFatalFailure()) return;
        framesBefore = CurrentRecording().frames;
        ComeBack();
        ASSERT_EQ(GameState, gsPaused);
        ASSERT_TRUE(Recording()) << "the resumed game goes on with its recording";
        EXPECT_EQ(Settings.Windowed != 0, bossKey ? windowed != 0 : windowed == 0);
        Tap(25);  // P: the resumed game goes on
    }));
    ASSERT_TRUE(LastGameRecording());
    const TRecording recording = *LastGameRecording();
    EXPECT_GT(recording.frames, framesBefore + 600);
    const int32_t score = Game->Score;
    const uint64_t digest = GameDigest();

    std::string error;
    const auto file = DecodeRecording(EncodeRecording(recording), error);
    ASSERT_TRUE(file) << error;
    const TVerdict verdict = Verify(*file);
    EXPECT_TRUE(verdict.played) << verdict.fault;
    EXPECT_EQ(verdict.frames, recording.frames);
    EXPECT_EQ(verdict.score, score);
    EXPECT_EQ(verdict.digest, digest);
    // The playback saved the game in a folder of its own, and wrote none of the program's files.
    EXPECT_FALSE(std::filesystem::exists(folder / "verify" / "data" / "game.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder / "verify" / "data" / "boss.dat"));
}

// The recording beside the saved game missing or damaged: the game is resumed all the same, and
// goes on unrecorded (never with another game's recording).
class UnrecordedResumeTest : public ReplayTest, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(MissingOrDamaged, UnrecordedResumeTest, ::testing::Bool());

TEST_P(UnrecordedResumeTest, AMissingOrDamagedRecordingResumesTheGameUnrecorded) {
    const bool damaged = GetParam();
    ASSERT_TRUE(PlayToTheEnd(1500, [&] {
        PressRestart(true);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(DataFileExists("game.cwrp"));
        if (damaged) {
            TBytes bytes = ReadDataFile("game.cwrp");
            bytes.resize(bytes.size() / 2);
            WriteDataFile("game.cwrp", bytes);
        } else {
            std::filesystem::remove(folder / "data" / "game.cwrp");
        }
        ComeBack();
        EXPECT_EQ(GameState, gsPaused);
        EXPECT_FALSE(MenuScene);
        EXPECT_TRUE(fake->messageBoxes.empty());
        EXPECT_FALSE(Recording());
        EXPECT_FALSE(DataFileExists("game.cwrp"));
        Tap(25);
    }));
    EXPECT_FALSE(LastGameRecording().has_value());
}

// A restart in the name entry after the game over: the entry made after it keeps the game's
// recording, which plays to the entry's score.
TEST_F(ReplayTest, ARestartInTheNameEntryKeepsTheEntrysRecording) {
    ASSERT_TRUE(PlayToTheEnd(1200));
    ASSERT_EQ(GameState, gsNameEntryEdit1) << "the score makes the table";
    const TRecording recording = *LastGameRecording();
    const int32_t score = Game->Score;
    const int rank = NewRecordRank;
    PressRestart(true);
    ComeBack();
    ASSERT_EQ(GameState, gsNameEntryEdit1);
    Tap(18);        // E
    Tap(KeyEnter);  // ends the editing
    Tap(KeyDown);
    Tap(KeyDown);  // OK
    Tap(KeyEnter);
    ASSERT_EQ(GameState, gsConfirmSubmit);
    ExitMenu->Item = 1;
    Tap(KeyEscape);
    ASSERT_EQ(GameState, gsRecords);
    ASSERT_EQ(Records.Entry(rank).Score, score);
    const auto kept = ReadEntryRecording(Records.Entry(rank));
    ASSERT_TRUE(kept);
    std::string error;
    const auto file = DecodeRecording(*kept, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->readings, recording.readings);
    const TVerdict verdict = Verify(*file);
    EXPECT_TRUE(verdict.played) << verdict.fault;
    EXPECT_EQ(verdict.score, score);
}

}  // namespace
