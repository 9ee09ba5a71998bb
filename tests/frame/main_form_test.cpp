// The main window: restarts, activation, damaged files, and the window manager's commands.
#include "engine/engine.h"
#include "engine/key_codes.h"
#include "gameplay/conveyor.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/missile.h"
#include "gameplay/saved_game.h"
#include "program_fixture.h"
#include "storage/saved_game.h"

namespace {
class MainForm : public ProgramFixture {};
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
    fake->windowEvents.push_back(weRestore);
    fake->windowEvents.push_back(weActivate);
    RunFrame();
    EXPECT_EQ(GameState, gsPaused);  // restoring the window does not resume play
    // The first pause key only puts the pause text up; the second plays on.
    Tap(KeyP);
    EXPECT_EQ(GameState, gsPaused);
    EXPECT_TRUE(GamePaused);
    Tap(KeyP);
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_FALSE(GamePaused);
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

// While the window is minimised or another window is active the engine does not step: nothing
// moves, no life is lost, and the time is not caught up afterwards.
TEST_F(MainForm, AMinimisedOrInactiveWindowHoldsTheGame) {
    StartPlaying();
    Game->TrackKind = 2;
    Game->BuildWalls();
    TEgg& egg = *Game->Eggs.front();
    egg.GridX = 150;
    egg.GridY = 112;
    egg.Direction = dirRight;
    const int convFrame = Conv->Frame;

    fake->windowEvents.push_back(weMinimize);
    RunFor(10);
    EXPECT_EQ(GameState, gsPaused);
    EXPECT_EQ(egg.GridX, 150);
    EXPECT_EQ(Conv->Frame, convFrame);
    fake->windowEvents.push_back(weRestore);
    fake->windowEvents.push_back(weActivate);
    RunFor(1);
    EXPECT_EQ(GameState, gsPaused);
    EXPECT_EQ(Game->Lives, 3);
    EXPECT_EQ(egg.GridX, 150);

    GameState = gsPlaying;
    GamePaused = false;
    fake->windowEvents.push_back(weDeactivate);
    RunFor(10);
    EXPECT_EQ(egg.GridX, 150);
    EXPECT_EQ(Game->Lives, 3);
    fake->windowEvents.push_back(weActivate);
    RunFrame(0.2);
    EXPECT_EQ(egg.GridX, 151);  // one step, none caught up
}

// A level caption minimised away runs its timer, but the level waits for the window.
TEST_F(MainForm, ALevelThatStartsWhileMinimisedWaitsForTheWindow) {
    Start();
    PointAt(6, 8);
    fake->ClickMouse();
    RunFrame();
    ASSERT_EQ(GameState, gsLevelIntro);
    fake->windowEvents.push_back(weMinimize);
    RunFor(30);
    EXPECT_EQ(GameState, gsLevelStart);
    EXPECT_EQ(Game->Level, 0);
    fake->windowEvents.push_back(weRestore);
    RunFrame();
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_EQ(Game->Lives, 3);
}

// A step of the game flow that only its timers carry on cannot come back: a normal start.
TEST_F(MainForm, ARestartRecordOfATimedStepGivesANormalStart) {
    for (TGameState state : {gsLevelIntro, gsLevelStart, gsLifeLost, gsGameOverSnake, gsGameOver,
                             gsConnecting, gsConfirmSubmit, gsExitScreen}) {
        WriteDataFile("boss.dat", {0, state, 0, 0, 0, 0});
        StartAgain();
        EXPECT_FALSE(BossRecord.Restored) << int(state);
        EXPECT_EQ(GameState, gsMainMenu) << int(state);
        EXPECT_TRUE(MenuScene) << int(state);
        EXPECT_EQ(fake->windowShown, 0) << int(state);  // not minimised
        EXPECT_EQ(fake->engineOpens, 1) << int(state);
        EXPECT_EQ(fake->ShownSpritesWith("data\\PMMStart.png").size(), 1u) << int(state);
        EXPECT_FALSE(DataFileExists("boss.dat"));
    }
}

// The boss key in play: the new run starts minimised and, restored, shows the same game paused.
TEST_F(MainForm, TheBossKeyHidesAGameThatComesBackPaused) {
    StartPlaying();
    Game->TrackKind = 2;
    Game->BuildWalls();
    Game->Eggs.front()->GridX = 60;
    Game->Eggs.front()->GridY = 12;
    Game->Eggs.front()->Direction = dirRight;
    Game->Score = 120;
    Game->Lives = 2;
    RunFor(0.5);
    std::vector<std::pair<uint8_t, int32_t>> chain;
    for (const auto& egg : Game->Eggs) chain.push_back({egg->Color(), egg->GridX});
    const int level = Game->Level;
    Tap(KeyF12);
    RunFor(0.2);
    ASSERT_TRUE(form->RestartRequested());

    StartAgain();
    EXPECT_EQ(fake->windowShown, 1);  // minimised
    EXPECT_EQ(fake->engineOpens, 0);
    fake->windowEvents.push_back(weRestore);
    fake->windowEvents.push_back(weActivate);
    RunFrame();
    ASSERT_EQ(fake->engineOpens, 1);
    RunFrame();
    EXPECT_EQ(GameState, gsPaused);
    EXPECT_TRUE(GamePaused);
    EXPECT_EQ(Game->Level, level);
    EXPECT_EQ(Game->Score, 120);
    EXPECT_EQ(Game->Lives, 2);
    ASSERT_EQ(Game->Eggs.size(), chain.size());
    for (size_t i = 0; i < chain.size(); i++) {
        EXPECT_EQ(Game->Eggs[i]->Color(), chain[i].first) << i;
        EXPECT_EQ(Game->Eggs[i]->GridX, chain[i].second) << i;
    }
    EXPECT_TRUE(fake->Sprite(Game->Eggs.front()->Sprite).shown);
    EXPECT_TRUE(fake->Sprite(GroundSprite).shown);
    EXPECT_TRUE(fake->Sprite(PanelSprite).shown);
    EXPECT_TRUE(fake->Sprite(Game->PipeSprite).shown);
    EXPECT_TRUE(fake->Sprite(Game->LifeSprites[1]).shown);
    EXPECT_FALSE(fake->Sprite(Game->LifeSprites[2]).shown);
    EXPECT_FALSE(fake->Sprite(BackgroundSprite).shown);
    EXPECT_TRUE(fake->Printed("PAUSE"));
    EXPECT_EQ(fake->songs.back().file, "sound\\2.xm");
    EXPECT_TRUE(Game->Missile->Loaded);

    // The pause key plays on.
    Tap(KeySpace);
    EXPECT_EQ(GameState, gsPlaying);
    RunFor(0.5);
    EXPECT_GT(Game->Eggs.front()->GridX, 60);
}

TEST_F(MainForm, ASavedGameThatCannotBeReadIsKeptAsideAndTheMenuComesBack) {
    WriteDataFile("game.dat", TBytes(48, 0));  // lives 0: no game has that
    WriteDataFile("eggs.dat", {});
    WriteDataFile("chick.dat", {});
    WriteDataFile("mis.dat", TBytes(80, 0));
    WriteDataFile("boss.dat", {1, gsPaused, 0, 0, 0, 0});
    Start();
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_TRUE(MenuScene);
    EXPECT_EQ(fake->messageBoxes.size(), 1u);
    for (const char* file : {"game.dat.bad", "eggs.dat.bad", "chick.dat.bad", "mis.dat.bad"})
        EXPECT_TRUE(DataFileExists(file)) << file;
    EXPECT_TRUE(fake->Sprite(BackgroundSprite).shown);
    EXPECT_EQ(fake->TextureOf(CursorSprite), "data\\cursor.png");

    // Missing files are no better.
    WriteDataFile("boss.dat", {1, gsPlaying, 0, 0, 0, 0});
    StartAgain();
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_EQ(fake->messageBoxes.size(), 1u);
}

// Saved games that read whole but that no game leaves behind, each of which would lock the
// resumed game: an egg beside the channel (it rolls out of the field and the level never ends),
// carried eggs without their hen (they never enter), an egg heading up out of the entrance (the
// level is won with nothing done).
TEST_F(MainForm, ASavedGameThatWouldNeverEndIsKeptAsideAndTheMenuComesBack) {
    TSavedGame sound;
    sound.Game = {3, 500, 2, 1, -10.1L, 5.3L, 0};
    sound.Missile = {2, -12, -8, true, false, 0.1L, 0, 0.8L};
    const TEggRecord rolling = {2, 1, 0, 0, 2, 2, dirDown, 1, -1, false, false, false, false, 0};
    const TEggRecord carried = {2, 1,  0,     0,     EggCarried, EggWaiting, dirDown,
                                1, -1, false, false, false,      false,      0};
    const struct {
        const char* name;
        std::vector<TEggRecord> eggs;
        const char* told;
    } cases[] = {
        {"an egg beside the channel",
         {{2, 1, 0, 0, 10, 2, dirDown, 1, -1, false, false, false, false, 0}},
         "not in the track's channel"},
        {"carried eggs without their hen", std::vector<TEggRecord>(5, carried), "no hen carries it"},
        {"an egg heading out of the entrance",
         {{2, 1, 0, 0, 2, 2, dirUp, 1, -1, false, false, false, false, 0}},
         "does not lead along the channel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : {"game.dat.bad", "eggs.dat.bad", "chick.dat.bad", "mis.dat.bad"})
            std::filesystem::remove(folder / "data" / file);
        TSavedGame saved = sound;
        saved.Eggs = {rolling};
        std::string error, why;
        ASSERT_TRUE(SavedGameIsSound(saved, why)) << why;  // the same game, sound, resumes
        saved.Eggs = c.eggs;
        ASSERT_TRUE(WriteSavedGame(saved, error)) << error;
        WriteDataFile("boss.dat", {1, gsPlaying, 0, 0, 0, 0});
        StartAgain();
        EXPECT_EQ(GameState, gsMainMenu);
        EXPECT_TRUE(MenuScene);
        EXPECT_TRUE(fake->Sprite(BackgroundSprite).shown);
        ASSERT_EQ(fake->messageBoxes.size(), 1u);
        EXPECT_NE(fake->messageBoxes[0].find(c.told), std::string::npos) << fake->messageBoxes[0];
        for (const char* file : {"game.dat.bad", "eggs.dat.bad", "chick.dat.bad", "mis.dat.bad"})
            EXPECT_TRUE(DataFileExists(file)) << file;
        EXPECT_FALSE(DataFileExists("game.dat"));
    }
}
