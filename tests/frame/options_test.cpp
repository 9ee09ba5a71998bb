// The options and help screens in the program: their keys and clicks, ModeChanged, the boss
// key's capture, Apply and Cancel; the help pages; the yard's animals around a game.
#include <cmath>

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "gameplay/animals.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "program_fixture.h"

namespace {

class Options : public ProgramFixture {
protected:
    // The main menu's Options item, by the mouse.
    void OpenOptions() {
        PointAt(6, 6);
        fake->ClickMouse();
        RunFrame();
        ASSERT_EQ(GameState, gsOptions);
    }
    void ClickAt(double x, double y) {
        PointAt(x, y);
        fake->ClickMouse();
        RunFrame();
    }
    void TapWithShift(int key) {
        fake->keysDown.insert(KeyLeftShift);
        Tap(key);
        fake->keysDown.erase(KeyLeftShift);
    }
};

}  // namespace

TEST_F(Options, EachRowAnswersLeftRightAndEnter) {
    Start();
    OpenOptions();
    struct Row {
        uint8_t row;
        TGameState afterEnter;
    };
    // Left and Right flip rows 1 to 3 and do nothing elsewhere; Enter flips them too, edits the
    // text, waits for a key, applies or cancels.
    for (uint8_t row = 1; row <= 5; row++) {
        OptMenu->Item = row;
        const TSettings before = EditedSettings;
        Tap(KeyLeft);
        Tap(KeyRight);
        Tap(KeyLeft);
        EXPECT_EQ(EditedSettings.Windowed, row == 1 ? !before.Windowed : before.Windowed) << int(row);
        EXPECT_EQ(EditedSettings.SoundOn, row == 2 ? !before.SoundOn : before.SoundOn) << int(row);
        EXPECT_EQ(EditedSettings.MusicOn, row == 3 ? !before.MusicOn : before.MusicOn) << int(row);
        Tap(KeyEnter);
        const TGameState expected = row == 4 ? gsOptionsEditName : row == 5 ? gsOptionsWaitKey : gsOptions;
        EXPECT_EQ(GameState, expected) << int(row);
        if (row <= 3) {
            EXPECT_EQ(EditedSettings, before) << int(row);  // flipped back by the Enter
        }
        GameState = gsOptions;
    }
    EXPECT_EQ(Settings, TSettings());  // nothing applied yet
    OptMenu->Item = orSound;
    Tap(KeyLeft);
    OptMenu->Item = orApply;
    Tap(KeyEnter);
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_FALSE(Settings.SoundOn);
    OpenOptions();
    OptMenu->Item = orSound;
    Tap(KeyLeft);
    OptMenu->Item = orCancel;
    Tap(KeyEnter);
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_FALSE(Settings.SoundOn);
    OpenOptions();
    Tap(KeyEscape);
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_FALSE(fake->Sprite(OptMenu->Background).shown);
}

TEST_F(Options, TheDisplayModeSaysWhenApplyMustRestart) {
    Start();
    OpenOptions();
    OptMenu->Item = orDisplay;
    Tap(KeyRight);
    EXPECT_TRUE(OptMenu->ModeChanged);
    Tap(KeyLeft);
    EXPECT_FALSE(OptMenu->ModeChanged);  // twice: back as it was
    ClickAt(0.5, 4.5);                   // windowed, in a window
    EXPECT_FALSE(OptMenu->ModeChanged);
    EXPECT_TRUE(EditedSettings.Windowed);
    ClickAt(5, 4.5);  // full screen
    EXPECT_TRUE(OptMenu->ModeChanged);
    EXPECT_FALSE(EditedSettings.Windowed);
    ClickAt(5, 4.5);
    EXPECT_TRUE(OptMenu->ModeChanged);
    ClickAt(0.5, 4.5);
    EXPECT_FALSE(OptMenu->ModeChanged);

    // Running full screen, the windowed word changes the mode and the full-screen word too.
    Settings.Windowed = false;
    ClickAt(0.5, 4.5);
    EXPECT_TRUE(OptMenu->ModeChanged);
    ClickAt(5, 4.5);
    EXPECT_TRUE(OptMenu->ModeChanged);
}

TEST_F(Options, ApplyWritesAndRestartsOnlyForANewDisplayMode) {
    Start();
    OpenOptions();
    ClickAt(0.2, 2.5);  // sound on (it is)
    ClickAt(5, 2.5);    // sound off
    ClickAt(5, 0.5);    // music off
    EXPECT_EQ(GameState, gsOptions);
    ClickAt(-2, -5.5);  // Apply
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_FALSE(Settings.SoundOn);
    EXPECT_FALSE(Settings.MusicOn);
    EXPECT_EQ(ReadDataFile("settings.dat").at(1), 0);
    EXPECT_EQ(ReadDataFile("settings.dat").at(2), 0);
    EXPECT_EQ(Song, 0);  // music off stops the menu song
    EXPECT_TRUE(fake->songs.back().freed);
    EXPECT_FALSE(fake->exitRequested);
    const int sounds = static_cast<int>(fake->soundEvents.size());
    PointAt(6, 4);  // hovering the menu: no sound now
    RunFrame();
    EXPECT_EQ(static_cast<int>(fake->soundEvents.size()), sounds);

    OpenOptions();
    ClickAt(0.2, 0.5);  // music on again
    ClickAt(5, 4.5);    // full screen
    ClickAt(-2, -5.5);
    EXPECT_NE(Song, 0);
    EXPECT_EQ(fake->songs.back().file, "sound\\1.xm");
    EXPECT_TRUE(fake->exitRequested);
    EXPECT_FALSE(DataFileExists("boss.dat"));  // the new run starts on the menu
    EXPECT_EQ(ReadDataFile("settings.dat").at(0), 0);
    RunFor(0.2);
    EXPECT_TRUE(form->RestartRequested());
}

TEST_F(Options, CancelLeavesTheSettingsAndTheirFile) {
    Start();
    const TBytes file = ReadDataFile("settings.dat");
    OpenOptions();
    ClickAt(5, 2.5);
    ClickAt(5, 4.5);
    ClickAt(-2, -7);  // Cancel
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_EQ(Settings, TSettings());
    EXPECT_EQ(ReadDataFile("settings.dat"), file);
    EXPECT_FALSE(fake->exitRequested);
    OpenOptions();
    EXPECT_TRUE(EditedSettings.SoundOn);  // a fresh copy each time
}

TEST_F(Options, TheBossKeyIsCapturedWithTheModifiersHeld) {
    Start();
    OpenOptions();
    ClickAt(2, -3);  // the boss key row: waiting
    EXPECT_EQ(GameState, gsOptionsWaitKey);
    RunFrame();
    EXPECT_TRUE(fake->Printed("..."));
    Tap(KeyLeftShift);  // a modifier alone
    Tap(KeyEscape);
    Tap(39);  // Ö is not taken
    EXPECT_EQ(GameState, gsOptionsWaitKey);
    TapWithShift(63);  // Shift+F5
    EXPECT_EQ(GameState, gsOptions);
    EXPECT_EQ(EditedSettings.BossKey, 63);
    EXPECT_TRUE(EditedSettings.BossShift);
    EXPECT_FALSE(EditedSettings.BossAlt);
    EXPECT_FALSE(EditedSettings.BossCtrl);
    RunFrame();
    EXPECT_TRUE(fake->Printed("F5+SHIFT"));

    // The boss key in force (F12 until applied) only ends a wait.
    Tap(KeyEnter);
    EXPECT_EQ(GameState, gsOptionsWaitKey);
    Tap(KeyF12);
    EXPECT_EQ(GameState, gsOptions);
    EXPECT_EQ(EditedSettings.BossKey, 63);
    EXPECT_FALSE(fake->exitRequested);

    // Up leaves the wait a row up; Enter leaves it where it is.
    OptMenu->Item = orBossKey;
    Tap(KeyEnter);
    Tap(KeyUp);
    EXPECT_EQ(GameState, gsOptions);
    EXPECT_EQ(OptMenu->Item, orAddText);
}

TEST_F(Options, TheAdditionalTextTakesTenLettersAndBackspace) {
    Start();
    OpenOptions();
    ClickAt(3, -1.3);
    ASSERT_EQ(GameState, gsOptionsEditName);
    TapWithShift(25);                      // P
    for (int i = 0; i < 12; i++) Tap(30);  // a
    EXPECT_EQ(EditedSettings.AddText, "Paaaaaaaaa");
    Tap(KeyBackspace);
    Tap(KeyBackspace);
    EXPECT_EQ(EditedSettings.AddText, "Paaaaaaa");
    Tap(KeyEscape);  // nothing
    EXPECT_EQ(GameState, gsOptionsEditName);
    Tap(KeyDown);  // back to browsing, a row up for either arrow
    EXPECT_EQ(GameState, gsOptions);
    EXPECT_EQ(OptMenu->Item, orMusic);
    RunFrame();
    EXPECT_TRUE(fake->Printed("TOWN: Paaaaaaa"));
}

TEST_F(Options, HelpPagesWrapAndEveryVisitStartsOnPageOne) {
    Start();
    PointAt(6, 4);  // Help
    fake->ClickMouse();
    RunFrame();
    ASSERT_EQ(GameState, gsHelp);
    EXPECT_EQ(HelpMenu->Page, 1);
    HelpMenu->Item = 1;
    Tap(KeyEnter);  // previous
    EXPECT_EQ(HelpMenu->Page, 6);
    EXPECT_TRUE(fake->Sprite(HelpMenu->Pages[5]).shown);
    EXPECT_FALSE(fake->Sprite(HelpMenu->Pages[0]).shown);
    ClickAt(1.5, -6.7);  // next, by the mouse whatever is highlighted
    EXPECT_EQ(HelpMenu->Page, 1);
    for (int i = 0; i < 3; i++) ClickAt(1.5, -6.7);
    EXPECT_EQ(HelpMenu->Page, 4);
    Tap(KeyEscape);
    EXPECT_EQ(GameState, gsMainMenu);
    for (int page : HelpMenu->Pages) EXPECT_FALSE(fake->Sprite(page).shown);
    ASSERT_EQ(MainMenu->Item, miHelp);  // the menu keeps the item the mouse chose
    Tap(KeyEnter);                      // Help again, from the keyboard
    EXPECT_EQ(HelpMenu->Page, 1);
    ClickAt(1.5, -6.7);
    EXPECT_EQ(HelpMenu->Page, 2);
    Tap(KeyRight);  // the highlight moves right with the hover sound
    EXPECT_EQ(HelpMenu->Item, 3);
    Tap(KeyEnter);
    EXPECT_EQ(GameState, gsMainMenu);
}

TEST_F(Options, TheAnimalsWaitThroughAGameAndStepOnceAfterIt) {
    Start();
    RunFor(1);
    EXPECT_TRUE(fake->Sprite(Cow->Sprite).shown);
    const long double cowX = Cow->X, birdX = Bird->X;
    PointAt(6, 8);
    fake->ClickMouse();
    RunFrame();
    EXPECT_FALSE(fake->Sprite(Cow->Sprite).shown);
    EXPECT_FALSE(fake->Sprite(Bird->Sprite).shown);
    EXPECT_FALSE(fake->Sprite(Snail->Sprite).shown);
    const long double cowInGame = Cow->X, birdInGame = Bird->X, snailX = Snail->X;
    RunFor(30);
    EXPECT_EQ(Cow->X, cowInGame);
    EXPECT_EQ(Bird->X, birdInGame);
    GameState = gsGameOver;
    Tap(KeyEscape);  // the end of the game: back to the menus
    ASSERT_TRUE(MenuScene);
    EXPECT_TRUE(fake->Sprite(Cow->Sprite).shown);
    EXPECT_TRUE(fake->Sprite(Snail->Sprite).shown);
    // One step each on the first frame back, however long the game was; none in the next.
    RunFrame();
    EXPECT_NEAR(static_cast<double>(std::fabs(Cow->X - cowInGame)), 0.2, 1e-9);
    EXPECT_NEAR(static_cast<double>(Bird->X - birdInGame), -0.3, 1e-9);
    EXPECT_NEAR(static_cast<double>(std::fabs(Snail->X - snailX)), 0.1, 1e-9);
    RunFrame();
    EXPECT_NEAR(static_cast<double>(std::fabs(Cow->X - cowInGame)), 0.2, 1e-9);
    EXPECT_NE(cowX, Cow->X);
    EXPECT_NE(birdX, Bird->X);
}
