// The program on the fake engine: start-up, the frame loop over the game states, the head-up
// display, held clocks, the timed steps and the music loop.
#include "engine/engine.h"
#include "gameplay/conveyor.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/gun.h"
#include "gameplay/missile.h"
#include "gameplay/snake.h"
#include "menus/main_menu.h"
#include "program_fixture.h"

namespace {

class FrameLoop : public ProgramFixture {
protected:
    const FakeSong& CurrentSong() const { return fake->songs.at(static_cast<size_t>(Song - 1)); }
};

}  // namespace

TEST_F(FrameLoop, AFirstStartComesUpOnTheMainMenuWithItsMusic) {
    Start();
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_TRUE(MenuScene);
    EXPECT_EQ(fake->engineOpens, 1);
    EXPECT_EQ(fake->windowShown, 0);
    EXPECT_TRUE(DataFileExists("settings.dat"));
    EXPECT_TRUE(DataFileExists("records.dat"));
    ASSERT_NE(Song, 0);
    EXPECT_EQ(CurrentSong().file, "sound\\1.xm");
    EXPECT_TRUE(CurrentSong().playing);
    // The scene: the loading picture forced onto the screen five times, then hidden; the menu
    // background and the six items; the cursor in front.
    EXPECT_EQ(fake->Sprite(LoadingSprite).renders, 5);
    EXPECT_FALSE(fake->Sprite(LoadingSprite).shown);
    EXPECT_TRUE(fake->Sprite(BackgroundSprite).shown);
    EXPECT_FALSE(fake->Sprite(GroundSprite).shown);
    EXPECT_EQ(fake->ShownSpritesWith("data\\PMMStart.png").size(), 1u);
    EXPECT_EQ(fake->ShownSpritesWith("data\\AMMStart.png").size(), 1u);
    EXPECT_EQ(fake->TextureOf(CursorSprite), "data\\cursor.png");
    EXPECT_EQ(fake->Sprite(CursorSprite).priority, 1);
    EXPECT_FALSE(fake->escEnabled);
    EXPECT_TRUE(fake->systemMouseHidden);
    EXPECT_EQ(fake->fonts.at(0), "data\\_font\\CyrillicHover.wid");
    EXPECT_EQ(fake->sounds.size(), 6u);
    EXPECT_TRUE(fake->lastPrints.empty());  // no head-up display on the menu
}

TEST_F(FrameLoop, StartShowsTheLevelCaptionThenThePlayField) {
    Start();
    PointAt(6, 8);
    fake->ClickMouse();
    RunFrame();
    EXPECT_EQ(GameState, gsLevelIntro);
    EXPECT_FALSE(MenuScene);
    EXPECT_TRUE(fake->Sprite(GroundSprite).shown);
    EXPECT_FALSE(fake->Sprite(BackgroundSprite).shown);
    EXPECT_TRUE(fake->Sprite(Conv->Sprite).shown);
    EXPECT_TRUE(fake->Sprite(Game->Snake->Sprite).shown);
    EXPECT_TRUE(fake->Sprite(PanelSprite).shown);
    EXPECT_TRUE(fake->ShownSpritesWith("data\\PMMStart.png").empty());
    EXPECT_EQ(fake->TextureOf(CursorSprite), "data\\curshoot.png");
    EXPECT_EQ(CurrentSong().file, "sound\\2.xm");
    EXPECT_EQ(fake->CountSoundCalls(ConvSound, FakeSoundCall::Play), 1);
    const FakePrint* caption = fake->FindPrint("LEVEL 1");
    ASSERT_NE(caption, nullptr);
    EXPECT_FLOAT_EQ(caption->location.x, -4);
    EXPECT_FLOAT_EQ(caption->scale.x, 1);
    EXPECT_FLOAT_EQ(caption->color[0], 1);

    RunFor(0.9);
    EXPECT_EQ(GameState, gsLevelIntro);
    RunFor(0.2);  // Timer5: the level is set up in one frame and play begins
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_EQ(Game->Level, 1);
    EXPECT_EQ(Game->Eggs.size(), 5u);
    EXPECT_FALSE(Timer5.Enabled);
    EXPECT_TRUE(fake->Sprite(Game->PipeSprite).shown);
}

TEST_F(FrameLoop, TheHeadUpDisplayMovesLeftPerDigit) {
    StartPlaying();
    struct Case {
        int value;
        float levelX, scoreX;
    };
    for (const Case& c :
         {Case{7, 14.3f, 14.6f}, Case{42, 14.1f, 14.4f}, Case{315, 13.9f, 14.2f}, Case{2048, 13.7f, 14.0f}}) {
        Game->Level = c.value;
        Game->Score = c.value;
        RunFrame();
        const std::string text = std::to_string(c.value);
        int found = 0;
        for (const FakePrint& print : fake->lastPrints) {
            if (print.text != text) continue;
            EXPECT_TRUE(print.centered);
            EXPECT_EQ(print.mode, 3);
            EXPECT_FLOAT_EQ(print.spacing, 0.05f);
            EXPECT_FLOAT_EQ(print.color[0], 1);
            EXPECT_FLOAT_EQ(print.color[2], 0);  // yellow
            const bool isLevel = print.location.y == 9;
            EXPECT_NEAR(print.location.x, isLevel ? c.levelX : c.scoreX, 1e-5) << c.value;
            EXPECT_FLOAT_EQ(print.location.y, isLevel ? 9 : 4);
            found++;
        }
        EXPECT_EQ(found, 2) << c.value;
    }
}

// Up to five digits the score stands as the rules place it; a longer one, up to the highest the
// game allows, stands in the middle of the panel's box, smaller where it must be to fit.
TEST_F(FrameLoop, ThePanelFitsEveryScoreTheGameAllows) {
    StartPlaying();
    struct Case {
        int32_t score;
        float x, scale;
    };
    for (const Case& c :
         {Case{99999, 13.8f, 1}, Case{999999, 13.9f, 1}, Case{1000000, 13.9f, 3.1f / (0.512f * 7 - 0.05f)},
          Case{1000000000, 13.9f, 3.1f / (0.512f * 10 - 0.05f)}}) {
        Game->Score = c.score;
        RunFrame();
        const FakePrint* print = fake->FindPrint(std::to_string(c.score));
        ASSERT_NE(print, nullptr) << c.score;
        EXPECT_NEAR(print->location.x, c.x, 1e-5) << c.score;
        EXPECT_FLOAT_EQ(print->location.y, 4);
        EXPECT_FLOAT_EQ(print->scale.x, c.scale) << c.score;
        EXPECT_FLOAT_EQ(print->scale.y, c.scale) << c.score;
        EXPECT_FLOAT_EQ(print->spacing, 0.05f * c.scale) << c.score;
    }
}

// The panel names the level in play or the one a caption announces, never the counter that the
// level set-up has not raised yet.
TEST_F(FrameLoop, ThePanelNamesTheLevelPlayedOrAnnounced) {
    auto panelLevel = [this]() -> std::string {
        for (const FakePrint& print : fake->lastPrints) {
            if (print.location.y == 9) return print.text;
        }
        return "";
    };
    auto runUntil = [this](TGameState state) {
        for (int frame = 0; frame < 600 && GameState != state; frame++) RunFrame();
        ASSERT_EQ(GameState, state);
    };
    Start();
    PointAt(6, 8);
    fake->ClickMouse();
    RunFrame();
    ASSERT_EQ(GameState, gsLevelIntro);
    EXPECT_EQ(panelLevel(), "1");  // under "LEVEL 1"
    runUntil(gsPlaying);
    EXPECT_EQ(panelLevel(), "1");

    // The level is won: the caption of level 2, then level 2 in play.
    Game->DestroyEggs();
    runUntil(gsLevelIntro);
    EXPECT_EQ(panelLevel(), "2");
    runUntil(gsPlaying);
    EXPECT_EQ(panelLevel(), "2");

    // An egg reaches the snake, twice: level 2 again, under "TWO LIVES LEFT" and "LAST LIFE!".
    for (const int lives : {2, 1}) {
        EggAtTheSnake();
        runUntil(gsLifeLost);
        EXPECT_EQ(Game->Lives, lives);
        EXPECT_EQ(panelLevel(), "2") << lives;
        runUntil(gsPlaying);
        EXPECT_EQ(panelLevel(), "2") << lives;
    }
}

TEST_F(FrameLoop, PausedPlayHoldsTheClocksAndMovesNothing) {
    StartPlaying();
    GameState = gsPaused;
    const int convFrame = Conv->Frame;
    const float gunOrientation = fake->Sprite(Game->Gun->Sprite).orientation;
    PointAt(0, 4);
    for (int i = 0; i < 120; i++) {
        RunFrame();
        EXPECT_EQ(Game->LastHenTime, fake->clock);
        EXPECT_EQ(Game->Missile->LastTick, fake->clock);
    }
    EXPECT_EQ(Conv->Frame, convFrame);
    EXPECT_EQ(fake->Sprite(Game->Gun->Sprite).orientation, gunOrientation);
    const FakePrint* pause = fake->FindPrint("PAUSE");
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->centered);
    EXPECT_FLOAT_EQ(pause->location.x, 0);
    EXPECT_FLOAT_EQ(pause->scale.x, 2);
    // A click while paused does not fire.
    fake->ClickMouse();
    RunFrame();
    EXPECT_TRUE(Game->Missile->Loaded);
}

TEST_F(FrameLoop, PlayUpdatesTheBeltTheGameAndTheGunEachFrame) {
    StartPlaying();
    PointAt(0, 4);
    RunFor(0.5);
    EXPECT_NEAR(static_cast<double>(Game->Gun->Aim), 0.2114, 1e-3);
    EXPECT_TRUE(Game->Hens[1]);
    // A click fires the loaded egg.
    fake->ClickMouse();
    RunFrame();
    EXPECT_FALSE(Game->Missile->Loaded);
    EXPECT_TRUE(Game->Gun->Recoiling);
}

TEST_F(FrameLoop, ALostLifeReplaysTheLevelAfterASecond) {
    StartPlaying();
    Game->Lives = 3;
    GameState = gsLifeLost;
    Game->Level = 0;  // as the egg at the snake leaves it
    Game->Lives = 2;
    Game->Snake->ShowMouth(fake->clock);
    Timer5.Enable();
    RunFrame();
    EXPECT_TRUE(fake->Printed("2 LIVES LEFT"));
    // Meanwhile the snake opens and closes its mouth every 0.3 s.
    EXPECT_EQ(fake->TextureOf(Game->Snake->Sprite), "data\\snake5.png");
    RunFor(0.45);
    EXPECT_EQ(fake->TextureOf(Game->Snake->Sprite), "data\\snake4.png");
    RunFor(0.3);
    EXPECT_EQ(fake->TextureOf(Game->Snake->Sprite), "data\\snake5.png");
    RunFor(0.25);
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_EQ(Game->Level, 1);
}

TEST_F(FrameLoop, GameOverWaitsForTheTimersOrAClick) {
    StartPlaying();
    GameState = gsGameOverSnake;
    Timer6.Enable();
    iSpriteShow(GameOverSprite);
    RunFor(0.95);
    EXPECT_EQ(GameState, gsGameOverSnake);
    RunFor(0.1);
    EXPECT_EQ(GameState, gsGameOver);
    EXPECT_TRUE(Timer7.Enabled);
    RunFor(1.9);
    EXPECT_EQ(GameState, gsGameOver);
    RunFor(0.15);
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_TRUE(MenuScene);
    EXPECT_FALSE(fake->Sprite(GameOverSprite).shown);
    EXPECT_FALSE(fake->Sprite(GroundSprite).shown);
    for (int icon : Game->LifeSprites) EXPECT_FALSE(fake->Sprite(icon).shown);
    EXPECT_EQ(Game->Score, 0);

    // A click skips the wait.
    PointAt(6, 8);
    fake->ClickMouse();
    RunFrame();
    RunFor(1.05);
    GameState = gsGameOver;
    Timer7.Enable();
    fake->ClickMouse();
    RunFrame();
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_FALSE(Timer7.Enabled);
}

TEST_F(FrameLoop, ASongThatWrapsIsReloadedAndTheScenesSongPlays) {
    Start();
    const int menuSong = Song;
    fake->songs.back().order = 3;
    RunFrame();
    EXPECT_EQ(SongOrder, 3);
    EXPECT_EQ(Song, menuSong);
    fake->songs.back().order = 0;
    RunFrame();
    EXPECT_NE(Song, menuSong);
    EXPECT_TRUE(fake->songs.at(static_cast<size_t>(menuSong - 1)).freed);
    EXPECT_EQ(CurrentSong().file, "sound\\1.xm");
    EXPECT_TRUE(CurrentSong().playing);
    EXPECT_EQ(SongOrder, 0);

    // In a game the game's song comes back.
    PointAt(6, 8);
    fake->ClickMouse();
    RunFrame();
    fake->songs.back().order = 5;
    RunFrame();
    fake->songs.back().order = 0;
    RunFrame();
    EXPECT_EQ(CurrentSong().file, "sound\\2.xm");
}

TEST_F(FrameLoop, WithMusicOffNoSongIsTouched) {
    WriteDataFile("settings.dat", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 88, 0, 0, 0, 0, 0});
    Start();
    EXPECT_EQ(Song, 0);
    EXPECT_TRUE(fake->songs.empty());
    PointAt(6, 8);
    fake->ClickMouse();
    RunFrame();
    EXPECT_TRUE(fake->songs.empty());
}

TEST_F(FrameLoop, AMissingSongLeavesNoMusic) {
    fake->missingSongs.insert("sound\\1.xm");
    Start();
    EXPECT_EQ(Song, 0);
    RunFrame();
}
