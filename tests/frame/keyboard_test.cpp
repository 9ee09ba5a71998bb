// The keyboard: the boss key and Alt+Enter in every state, the main menu's keys, and the keys of
// play, pause, the leave question and the game-over picture.
#include <fstream>

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/gun.h"
#include "gameplay/missile.h"
#include "menus/exit_menu.h"
#include "menus/main_menu.h"
#include "program_fixture.h"

namespace {

class Keyboard : public ProgramFixture {
protected:
    // Holds the modifiers, taps key, lets the modifiers go.
    void TapWith(const std::vector<int>& modifiers, int key) {
        for (int modifier : modifiers) fake->keysDown.insert(modifier);
        Tap(key);
        for (int modifier : modifiers) fake->keysDown.erase(modifier);
    }
    int BeltPlays() const { return fake->CountSoundCalls(ConvSound, FakeSoundCall::Play); }
    int BeltStops() const { return fake->CountSoundCalls(ConvSound, FakeSoundCall::Stop); }
    std::vector<TGridRect> EggPlaces() const {
        std::vector<TGridRect> places;
        for (const auto& egg : Game->Eggs) places.push_back(egg->Rect());
        return places;
    }
    // Every write of the data file fails: a folder with something in it sits in its place, and
    // the new copy is never put over it.
    void BlockWrite(const char* name) {
        const auto blocker = folder / "data" / name;
        std::filesystem::create_directories(blocker);
        std::ofstream(blocker / "keep") << "x";
    }
    // An egg on the track, so that play has something that moves.
    void RollingEgg() {
        Game->TrackKind = 2;
        Game->BuildWalls();
        Game->Eggs.front()->GridX = 30;
        Game->Eggs.front()->GridY = 12;
        Game->Eggs.front()->Direction = dirRight;
    }
};

bool SamePlaces(const std::vector<TGridRect>& a, const std::vector<TGridRect>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (a[i].Left != b[i].Left || a[i].Top != b[i].Top) return false;
    }
    return true;
}

}  // namespace

struct BossKeyCase {
    const char* name;
    bool shift, alt, ctrl;  // what the setting asks for
    std::vector<int> held;  // what the player holds
    bool restarts;
};

void PrintTo(const BossKeyCase& c, std::ostream* os) { *os << c.name; }

class TheBossKey : public Keyboard, public ::testing::WithParamInterface<BossKeyCase> {};

TEST_P(TheBossKey, NeedsExactlyItsModifierSet) {
    const BossKeyCase& c = GetParam();
    Start();
    Settings.BossShift = c.shift;
    Settings.BossAlt = c.alt;
    Settings.BossCtrl = c.ctrl;
    for (int modifier : c.held) fake->keysDown.insert(modifier);
    Tap(KeyF12);
    EXPECT_EQ(fake->exitRequested, c.restarts);
    EXPECT_EQ(DataFileExists("boss.dat"), c.restarts);
    if (!c.restarts) return;
    EXPECT_EQ(ReadDataFile("boss.dat"), (TBytes{0, gsMainMenu, 1, 0, 0, 0}));
    RunFor(0.2);
    EXPECT_TRUE(form->RestartRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, TheBossKey,
    ::testing::Values(BossKeyCase{"Alone", false, false, false, {}, true},
                      BossKeyCase{"ExtraShift", false, false, false, {KeyLeftShift}, false},
                      BossKeyCase{"Ctrl", false, false, true, {KeyRightCtrl}, true},
                      BossKeyCase{"CtrlMissing", false, false, true, {}, false},
                      BossKeyCase{
                          "CtrlAndExtraShift", false, false, true, {KeyLeftCtrl, KeyRightShift}, false},
                      BossKeyCase{"ShiftAlt", true, true, false, {KeyRightShift, KeyLeftAlt}, true},
                      BossKeyCase{"AltMissing", true, true, false, {KeyRightShift}, false}),
    [](const ::testing::TestParamInfo<BossKeyCase>& param) { return std::string(param.param.name); });

TEST_F(Keyboard, TheBossKeyEndsAKeyWaitAndIsIgnoredWhileALifeOrTheGameIsLost) {
    Start();
    GameState = gsOptionsWaitKey;
    Tap(KeyF12);
    EXPECT_EQ(GameState, gsOptions);
    EXPECT_FALSE(fake->exitRequested);
    for (TGameState state : {gsLifeLost, gsGameOverSnake}) {
        GameState = state;
        RunFrame();  // the key seen up: the next tap is a press of its own
        Tap(KeyF12);
        EXPECT_FALSE(fake->exitRequested) << int(state);
        EXPECT_FALSE(DataFileExists("boss.dat"));
    }
    // Alt+Enter restarts there, without saving a game.
    fake->keysDown.insert(KeyLeftAlt);
    Tap(KeyEnter);
    EXPECT_TRUE(fake->exitRequested);
    EXPECT_EQ(ReadDataFile("boss.dat"), (TBytes{1, gsGameOverSnake, 1, 0, 0, 0}));
    EXPECT_FALSE(DataFileExists("game.dat"));
}

TEST_F(Keyboard, AltEnterOnTheMainMenuRestartsInTheOtherModeWithoutChoosingTheItem) {
    Start();
    ASSERT_EQ(MainMenu->Item, 1);
    TapWith({KeyRightAlt}, KeyEnter);
    EXPECT_TRUE(fake->exitRequested);
    EXPECT_EQ(GameState, gsMainMenu);  // the Enter did not start a game
    EXPECT_EQ(ReadDataFile("boss.dat"), (TBytes{1, gsMainMenu, 1, 0, 0, 0}));
    EXPECT_FALSE(Settings.Windowed);
    EXPECT_EQ(ReadDataFile("settings.dat").at(0), 0);
    RunFor(0.2);
    EXPECT_TRUE(form->RestartRequested());
}

TEST_F(Keyboard, AltEnterInPlaySavesTheGameFirst) {
    StartPlaying();
    TapWith({KeyLeftAlt}, KeyEnter);
    EXPECT_TRUE(fake->exitRequested);
    for (const char* file : {"game.dat", "eggs.dat", "chick.dat", "mis.dat"})
        EXPECT_TRUE(DataFileExists(file));
    EXPECT_EQ(ReadDataFile("eggs.dat").size(), 48u * Game->Eggs.size());
    EXPECT_EQ(ReadDataFile("boss.dat"), (TBytes{1, gsPlaying, 0, 0, 0, 0}));
}

// A game that cannot be saved is not restarted: the restart record is written only after the
// four files, so no start ever resumes a mix of this game and an older one.
TEST_F(Keyboard, ARestartWhoseGameCannotBeSavedDoesNotHappen) {
    StartPlaying();
    BlockWrite("mis.dat");  // the last of the four files
    Tap(KeyF12);
    EXPECT_FALSE(fake->exitRequested);
    EXPECT_FALSE(DataFileExists("boss.dat"));
    ASSERT_EQ(fake->messageBoxes.size(), 1u);
    EXPECT_EQ(GameState, gsPlaying);
}

// Held down, a combination acts once: a failed restart is reported once, not every frame.
TEST_F(Keyboard, AHeldCombinationActsOncePerPress) {
    Start();
    BlockWrite("boss.dat");  // every restart fails
    fake->PressKey(KeyLeftAlt);
    fake->PressKey(KeyEnter);
    RunFor(0.5);
    EXPECT_EQ(fake->messageBoxes.size(), 1u);
    fake->ReleaseKey(KeyEnter);
    RunFrame();
    fake->PressKey(KeyEnter);
    RunFrame();
    EXPECT_EQ(fake->messageBoxes.size(), 2u);
    fake->ReleaseKey(KeyEnter);
    fake->ReleaseKey(KeyLeftAlt);
    fake->PressKey(KeyF12);
    RunFor(0.5);
    EXPECT_EQ(fake->messageBoxes.size(), 3u);
}

// A key still held when the program starts (the press that restarted the previous run) is not
// a new press.
TEST_F(Keyboard, ACombinationHeldFromTheStartDoesNotAct) {
    fake->PressKey(KeyLeftAlt);
    fake->PressKey(KeyEnter);
    fake->PressKey(KeyF12);
    Start();
    RunFor(0.2);
    EXPECT_FALSE(fake->exitRequested);
    EXPECT_TRUE(Settings.Windowed);
}

TEST_F(Keyboard, TheMainMenuMovesWrapsChoosesAndAsksToQuit) {
    Start();
    Tap(KeyUp);
    EXPECT_EQ(MainMenu->Item, 6);
    EXPECT_EQ(fake->ShownSpritesWith("data\\AMMExit.png").size(), 1u);
    Tap(KeyDown);
    EXPECT_EQ(MainMenu->Item, 1);
    EXPECT_EQ(fake->CountSoundCalls(MenuChangeSound, FakeSoundCall::PlayNow), 2);
    ExitMenu->Item = 1;
    Tap(KeyEscape);
    EXPECT_EQ(GameState, gsConfirmQuit);
    EXPECT_EQ(ExitMenu->Item, 2);
    EXPECT_TRUE(fake->Sprite(ExitMenu->Background).shown);
    EXPECT_TRUE(fake->ShownSpritesWith("data\\PMMStart.png").empty());
    Tap(KeyEscape);  // No
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_FALSE(fake->Sprite(ExitMenu->Background).shown);
    Tap(KeyUp);
    Tap(KeyEnter);  // Exit asks too
    EXPECT_EQ(GameState, gsConfirmQuit);
    EXPECT_EQ(ExitMenu->Item, 2);
    Tap(KeyEscape);
    Tap(KeyDown);
    Tap(KeyEnter);  // Start
    EXPECT_EQ(GameState, gsLevelIntro);
}

TEST_F(Keyboard, PauseEscapeEscapeStaysFrozenUntilThePauseKeyTwice) {
    StartPlaying();
    RollingEgg();
    RunFor(0.3);
    const int stopsBefore = BeltStops();
    Tap(KeySpace);
    EXPECT_EQ(GameState, gsPaused);
    EXPECT_TRUE(GamePaused);
    EXPECT_EQ(BeltStops(), stopsBefore + 1);
    const auto frozen = EggPlaces();
    RunFrame();
    EXPECT_TRUE(fake->Printed("PAUSE"));

    Tap(KeyEscape);
    EXPECT_EQ(GameState, gsConfirmLeaveGame);
    EXPECT_TRUE(fake->Sprite(ExitMenu->Background).shown);
    EXPECT_EQ(fake->TextureOf(CursorSprite), "data\\cursor.png");
    EXPECT_TRUE(fake->Printed("LEAVE GAME?"));
    Tap(KeyEscape);
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_TRUE(GamePaused);
    RunFor(1);
    EXPECT_TRUE(SamePlaces(EggPlaces(), frozen));
    EXPECT_TRUE(fake->Printed("PAUSE"));

    Tap(KeyP);  // the first press only pauses formally
    EXPECT_EQ(GameState, gsPaused);
    EXPECT_TRUE(GamePaused);
    const int playsBefore = BeltPlays();
    Tap(KeyPause);
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_FALSE(GamePaused);
    EXPECT_EQ(Game->LastBonusTime, fake->clock);
    EXPECT_EQ(BeltPlays(), playsBefore + 1);
    RunFor(0.5);
    EXPECT_FALSE(SamePlaces(EggPlaces(), frozen));
}

TEST_F(Keyboard, LeavingTheQuestionByEscapeKeepsTheHenIntervalAndByNoRestartsTheBelt) {
    StartPlaying();
    RollingEgg();
    RunFor(1.2);
    const int stops = BeltStops();
    Tap(KeyEscape);
    EXPECT_EQ(GameState, gsConfirmLeaveGame);
    EXPECT_EQ(BeltStops(), stops + 1);
    for (const auto& egg : Game->Eggs) EXPECT_FALSE(fake->Sprite(egg->Sprite).shown);
    const long double elapsed = Game->HenTimerElapsed;
    RunFor(2);
    const int plays = BeltPlays();
    Tap(KeyEscape);
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_EQ(BeltPlays(), plays);
    EXPECT_EQ(fake->TextureOf(CursorSprite), "data\\curshoot.png");
    EXPECT_NEAR(static_cast<double>(fake->clock - Game->LastHenTime), static_cast<double>(elapsed), 0.02);

    Tap(KeyEscape);
    ExitMenu->Item = 1;
    Tap(KeyLeft);  // Yes to No
    EXPECT_EQ(ExitMenu->Item, 2);
    Tap(KeyEnter);
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_EQ(BeltPlays(), plays + 1);
}

TEST_F(Keyboard, YesOnTheLeaveQuestionEndsTheGame) {
    StartPlaying();
    Game->Score = 50;
    Tap(KeyEscape);
    ExitMenu->Item = 1;
    Tap(KeyEnter);
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_TRUE(MenuScene);
    EXPECT_FALSE(fake->Sprite(ExitMenu->Background).shown);
    for (int icon : Game->LifeSprites) EXPECT_FALSE(fake->Sprite(icon).shown);
    EXPECT_EQ(fake->songs.back().file, "sound\\1.xm");
    EXPECT_EQ(fake->ShownSpritesWith("data\\PMMStart.png").size(), 1u);
}

TEST_F(Keyboard, CtrlFiresTheLoadedEgg) {
    StartPlaying();
    for (int ctrl : {KeyLeftCtrl, KeyRightCtrl}) {
        Game->Missile->Reload();
        Tap(ctrl);
        EXPECT_FALSE(Game->Missile->Loaded) << ctrl;
        EXPECT_TRUE(Game->Gun->Recoiling) << ctrl;
    }
}

TEST_F(Keyboard, EscapeSkipsTheGameOverPicture) {
    StartPlaying();
    GameState = gsGameOver;
    Timer7.Enable();
    iSpriteShow(GameOverSprite);
    Tap(KeyEscape);
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_FALSE(Timer7.Enabled);
    EXPECT_FALSE(fake->Sprite(GameOverSprite).shown);
}
