// The main window: restarts, activation, damaged files, and the window manager's commands.
#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "gameplay/game.h"
#include "program_fixture.h"

namespace {
class MainForm : public ProgramFixture {
protected:
    TBytes ReadDataFile(const char* name) {
        std::ifstream file(folder / "data" / name, std::ios::binary);
        return TBytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
};
}  // namespace

TEST_F(MainForm, ARestartRecordResumesItsStateAndIsDeleted) {
    WriteDataFile("boss.dat", {1, gsMainMenu, 1, 0, 0, 0});
    Start();
    EXPECT_FALSE(DataFileExists("boss.dat"));
    EXPECT_TRUE(BossRecord.Restored);
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_TRUE(MenuScene);
    EXPECT_EQ(fake->engineOpens, 1);  // shown normally: started at once
    EXPECT_EQ(fake->windowShown, 0);
    EXPECT_EQ(Song, 0);  // the music waits for the window's first activation
}

TEST_F(MainForm, ARestartRecordWithAnUnknownStateGivesANormalStart) {
    WriteDataFile("boss.dat", {1, 5, 0, 0, 0, 0});
    Start();
    EXPECT_FALSE(DataFileExists("boss.dat"));
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_TRUE(MenuScene);
    EXPECT_EQ(fake->songs.size(), 1u);
}

// A restarted program starts its engine once: on its first activation when it started
// minimised, and never again when the player comes back to the window.
TEST_F(MainForm, AMinimisedRestartStartsOnItsFirstActivationOnly) {
    WriteDataFile("boss.dat", {0, gsMainMenu, 1, 0, 0, 0});
    Start();
    EXPECT_EQ(fake->windowShown, 1);
    EXPECT_EQ(fake->engineOpens, 0);
    fake->windowEvents.push_back(weActivate);
    RunFrame();
    EXPECT_EQ(fake->engineOpens, 1);
    EXPECT_EQ(fake->songs.size(), 1u);
    EXPECT_EQ(fake->songs[0].file, "sound\\1.xm");
    Game->Score = 77;  // something the scene would lose if it were built again
    for (int i = 0; i < 3; i++) {
        fake->windowEvents.push_back(weActivate);
        RunFrame();
    }
    EXPECT_EQ(fake->engineOpens, 1);
    EXPECT_EQ(fake->songs.size(), 1u);
    EXPECT_EQ(Game->Score, 77);
}

TEST_F(MainForm, AVisibleRestartIsNotStartedAgainByItsActivation) {
    WriteDataFile("boss.dat", {1, gsMainMenu, 1, 0, 0, 0});
    Start();
    fake->windowEvents.push_back(weActivate);
    RunFrame();
    fake->windowEvents.push_back(weActivate);
    RunFrame();
    EXPECT_EQ(fake->engineOpens, 1);
    EXPECT_EQ(fake->songs.size(), 1u);  // the menu song, once
}

TEST_F(MainForm, ANormalStartIgnoresActivation) {
    Start();
    fake->windowEvents.push_back(weActivate);
    RunFrame();
    EXPECT_EQ(fake->engineOpens, 1);
    EXPECT_EQ(fake->songs.size(), 1u);
}

TEST_F(MainForm, DamagedFilesAreKeptAsideAndThePlayerIsToldOnce) {
    WriteDataFile("settings.dat", {0, 1});
    WriteDataFile("records.dat", TBytes(100, 1));
    Start();
    EXPECT_EQ(fake->messageBoxes.size(), 2u);
    EXPECT_TRUE(DataFileExists("settings.dat.bad"));
    EXPECT_TRUE(DataFileExists("records.dat.bad"));
    EXPECT_EQ(ReadDataFile("settings.dat").size(), 20u);
    EXPECT_TRUE(Settings.Windowed);
    EXPECT_EQ(GameState, gsMainMenu);
}

TEST_F(MainForm, MaximizeRestartsInFullScreen) {
    Start();
    fake->windowEvents.push_back(weMaximize);
    RunFrame();
    EXPECT_TRUE(fake->exitRequested);
    EXPECT_FALSE(Settings.Windowed);
    EXPECT_EQ(ReadDataFile("settings.dat").at(0), 0);
    EXPECT_FALSE(DataFileExists("boss.dat"));  // no restart record: a game in progress is lost
    RunFor(0.2);
    EXPECT_TRUE(form->Closed());
    EXPECT_TRUE(form->RestartRequested());
}

TEST_F(MainForm, MaximizeInFullScreenDoesNothing) {
    WriteDataFile("settings.dat", {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 88, 0, 0, 0, 0, 0});
    Start();
    EXPECT_EQ(fake->engineOpens, 1);
    fake->windowEvents.push_back(weMaximize);
    RunFor(0.2);
    EXPECT_FALSE(form->Closed());
    EXPECT_FALSE(fake->exitRequested);
}

TEST_F(MainForm, MinimisingDuringPlayPausesAndStopsTheBelt) {
    Start();
    PointAt(6, 8);
    fake->ClickMouse();
    RunFrame();
    RunFor(1.05);
    ASSERT_EQ(GameState, gsPlaying);
    fake->windowEvents.push_back(weMinimize);
    RunFrame();
    EXPECT_EQ(GameState, gsPaused);
    EXPECT_FALSE(GamePaused);
    EXPECT_EQ(fake->CountSoundCalls(ConvSound, FakeSoundCall::Stop), 1);
    fake->windowEvents.push_back(weActivate);
    RunFrame();
    EXPECT_EQ(GameState, gsPaused);  // restoring the window does not resume play
}

TEST_F(MainForm, TheCloseButtonDuringPlayDoesNothing) {
    Start();
    PointAt(6, 8);
    fake->ClickMouse();
    RunFrame();
    RunFor(1.05);
    fake->windowEvents.push_back(weClose);
    RunFrame();
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_FALSE(form->Closed());
}

TEST_F(MainForm, TheWebItemRestartsMinimisedToOpenTheLink) {
    Start();
    PointAt(6, 0);
    fake->ClickMouse();
    RunFrame();
    EXPECT_TRUE(fake->exitRequested);
    EXPECT_EQ(ReadDataFile("boss.dat"), (TBytes{0, gsMainMenu, 1, 0, 1, 0}));
    RunFor(0.2);
    EXPECT_TRUE(form->Closed());
    EXPECT_TRUE(form->RestartRequested());
}

TEST_F(MainForm, AnEngineErrorEndsTheProgramWithItsMessage) {
    Start();
    form->ThreeImpact.OnRun = [] { throw std::runtime_error("broken"); };
    RunFrame();
    EXPECT_TRUE(form->Closed());
    ASSERT_EQ(fake->messageBoxes.size(), 1u);
    EXPECT_EQ(fake->messageBoxes[0], "Problem with running game dll run procedure: broken");
}
