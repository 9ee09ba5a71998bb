// Play and the screens without a mouse: the keys and a game controller turn the gun through the
// cursor, the pad fires, pauses and leaves as the keys do, and moves through the menus.
#include <cmath>

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "engine/pad_codes.h"
#include "frame/gun_steering.h"
#include "gameplay/game.h"
#include "gameplay/gun.h"
#include "gameplay/missile.h"
#include "menus/exit_menu.h"
#include "menus/letter_grid.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "program_fixture.h"
#include "state/program_state.h"
#include "state/wording.h"
#include "storage/records.h"

namespace {

// The loaded missile's direction is checked as the gun's aim plus this quarter turn, as in
// ExpectAllFollowTheAim.
constexpr double QuarterPi = M_PI / 4;
// The width of the aim fan in radians; steering tests measure turns as fractions of it, e.g. a
// 0.85 s hold must land between 0.7 and 0.95 of it.
const double Range = static_cast<double>(TGun::MaxAim - TGun::MinAim);

// Each helper leaves the input released, so the next step of a test starts with nothing pressed or
// tilted.
class Pad : public ProgramFixture {
protected:
    // The button is down for exactly one frame; its release is only seen on the caller's next
    // frame, since no frame runs after it here.
    void TapPad(int button) {
        fake->PressPad(button);
        RunFrame();
        fake->ReleasePad(button);
    }
    // A frame runs after the release so that the key-up is handled before the caller checks
    // anything.
    void Hold(int code, double seconds) {
        fake->PressKey(code);
        RunFor(seconds);
        fake->ReleaseKey(code);
        RunFrame();
    }
    // Tilts the stick for a while and lets it spring back.
    void Tilt(int axis, float value, double seconds) {
        fake->TiltPad(axis, value);
        RunFor(seconds);
        fake->TiltPad(axis, 0);
        RunFrame();
    }
    // Widened to double so EXPECT_NEAR compares aims in double precision.
    double Aim() const { return static_cast<double>(Game->Gun->Aim); }
    // The barrel, the drawn cursor and the loaded egg all follow the one aim.
    void ExpectAllFollowTheAim() const {
        const double aim = Aim();
        // Sprite orientation is in degrees while the aim is in radians, so an aim of pi/4 must
        // show 45.
        EXPECT_NEAR(fake->Sprite(Game->Gun->Sprite).orientation, aim * 180 / M_PI, 1e-3);
        double x = 0, y = 0;
        // FanPoint writes into x and y the point on the fan for this aim, where the drawn cursor
        // must sit.
        TGun::FanPoint(Game->Gun->Aim, x, y);
        EXPECT_NEAR(fake->Sprite(CursorSprite).location.x, x, 1e-4);
        EXPECT_NEAR(fake->Sprite(CursorSprite).location.y, y, 1e-4);
        EXPECT_NEAR(static_cast<double>(Game->Missile->Direction), aim + QuarterPi, 1e-9);
    }
};

// One way of steering: up turns the aim towards MaxAim and down towards MinAim; pad says whether
// the codes are pad buttons or keys.
struct SteerCase {
    const char* name;
    int up, down;  // keys, or pad buttons when pad
    bool pad;
};

// Lets googletest print a failing case by its name.
void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.name; }

// Press and Release send each code to the pad or the keyboard by the parameter, so one test body
// covers both.
class Steering : public Pad, public ::testing::WithParamInterface<SteerCase> {
protected:
    void Press(int code) {
        if (GetParam().pad) {
            fake->PressPad(code);
        } else {
            fake->PressKey(code);
        }
    }
    void Release(int code) {
        if (GetParam().pad) {
            fake->ReleasePad(code);
        } else {
            fake->ReleaseKey(code);
        }
    }
    // Unlike TapPad, a frame also runs after the release, so the next press starts from rest.
    void TapIt(int code) {
        Press(code);
        RunFrame();
        Release(code);
        RunFrame();
    }
    // No frame runs after the release; the caller runs one before pressing again.
    void HoldIt(int code, double seconds) {
        Press(code);
        RunFor(seconds);
        Release(code);
    }
};

TEST_P(Steering, ATapIsOneFineStepAndASecondsHoldCrossesTheFanToItsEnd) {
    const SteerCase& c = GetParam();
    StartPlaying();
    fake->ConnectPad();
    // Loads the missile so its direction can be checked against the aim.
    Game->Missile->Reload();
    const double start = Aim();
    TapIt(c.up);
    // A tap turns exactly one SteerFineStep, however short the press.
    EXPECT_NEAR(Aim(), start + static_cast<double>(SteerFineStep), 1e-9);
    ExpectAllFollowTheAim();
    TapIt(c.down);
    EXPECT_NEAR(Aim(), start, 1e-9);

    // 1.5 s is more than the whole fan takes, so the aim is clamped at MinAim.
    HoldIt(c.down, 1.5);
    EXPECT_NEAR(Aim(), static_cast<double>(TGun::MinAim), 1e-9) << "held past the end, it stops there";
    // Lets the release be handled before the next hold begins.
    RunFrame();
    HoldIt(c.up, 0.85);
    // 0.85 s from MinAim covers most of the fan but not all: the turn is timed, not instant.
    EXPECT_GT(Aim() - static_cast<double>(TGun::MinAim), 0.7 * Range);
    EXPECT_LT(Aim() - static_cast<double>(TGun::MinAim), 0.95 * Range);
    // Another 0.25 s, 1.1 s in all, reaches MaxAim; the further 0.5 s must not carry it past.
    Press(c.up);
    RunFor(0.25);
    EXPECT_NEAR(Aim(), static_cast<double>(TGun::MaxAim), 1e-9) << "about a second end to end";
    RunFor(0.5);
    Release(c.up);
    RunFrame();
    EXPECT_NEAR(Aim(), static_cast<double>(TGun::MaxAim), 1e-9);
    ExpectAllFollowTheAim();
}

// The name lambda gives each instance its case name as suffix, e.g. Steering.ATap...End/AD.
INSTANTIATE_TEST_SUITE_P(Pad, Steering,
                         ::testing::Values(SteerCase{"Arrows", KeyLeft, KeyRight, false},
                                           SteerCase{"AD", KeyA, KeyD, false},
                                           SteerCase{"DPadLeftRight", PadLeft, PadRight, true},
                                           SteerCase{"DPadUpDown", PadUp, PadDown, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Pad, TheShotFollowsTheSteeredAimAndTheMouseTakesItBack) {
    StartPlaying();
    fake->ConnectPad();
    // Steers by key for 0.3 s, so the aim no longer matches the pointer.
    Hold(KeyRight, 0.3);
    const double steered = Aim();
    // Reloads and runs a frame so the loaded missile takes the steered aim before the shot.
    Game->Missile->Reload();
    RunFrame();
    TapPad(PadA);
    EXPECT_FALSE(Game->Missile->Loaded);
    EXPECT_TRUE(Game->Gun->Recoiling);
    // The fired missile keeps the steered aim plus a quarter turn.
    EXPECT_NEAR(static_cast<double>(Game->Missile->Direction), steered + QuarterPi, 1e-9);
    RunFor(0.5);
    EXPECT_NEAR(Aim(), steered, 1e-9) << "the pointer has not moved: the steered aim stays";

    // Moving the pointer hands the aim back to the mouse: pointing at (0, 4) gives an aim of about
    // 0.2114 and puts the cursor on the pointer.
    PointAt(0, 4);
    RunFrame();
    EXPECT_NEAR(Aim(), 0.2114, 5e-5);
    EXPECT_FLOAT_EQ(fake->Sprite(CursorSprite).location.x, 0);
    EXPECT_FLOAT_EQ(fake->Sprite(CursorSprite).location.y, 4);
}

TEST_F(Pad, TheStickTurnsInProportionToItsTiltPastTheDeadZone) {
    StartPlaying();
    fake->ConnectPad();
    const double start = Aim();
    const TVec2 cursor = fake->Sprite(CursorSprite).location;
    // Both tilts, 0.2 on X and 0.24 on Y, fall inside the dead zone, so neither the aim nor the
    // cursor moves.
    Tilt(PadLeftX, -0.2f, 0.5);
    Tilt(PadLeftY, 0.24f, 0.5);
    EXPECT_EQ(Aim(), start) << "inside the dead zone";
    EXPECT_EQ(fake->Sprite(CursorSprite).location.x, cursor.x) << "the cursor stays the pointer's";

    // Pins the aim at MinAim with a full tilt to the right for 2 s, then tilts the given axis for
    // 0.5 s and returns how far the aim rose.
    const auto turnFromBottom = [&](int axis, float tilt) {
        Tilt(PadLeftX, 1, 2);
        EXPECT_NEAR(Aim(), static_cast<double>(TGun::MinAim), 1e-9);
        Tilt(axis, tilt, 0.5);
        return Aim() - static_cast<double>(TGun::MinAim);
    };
    const double full = turnFromBottom(PadLeftX, -1);
    const double half = turnFromBottom(PadLeftX, -0.625f);  // halfway from the dead zone out
    const double up = turnFromBottom(PadLeftY, -1);
    EXPECT_GT(full, 0.3 * Range);
    // A full tilt up on the Y axis turns exactly as a full tilt left on X.
    EXPECT_NEAR(up, full, 1e-9) << "up turns as left does";
    const double step = static_cast<double>(SteerFineStep);
    // One SteerFineStep in each turn does not scale with the tilt; what is left halves with half
    // the tilt past the dead zone, to within 1e-3.
    EXPECT_NEAR(half - step, (full - step) / 2, 1e-3);
}

TEST_F(Pad, AFiresStartPausesAndBLeavesAsTheKeysDo) {
    StartPlaying();
    fake->ConnectPad();
    // Start toggles the pause both ways, as the pause key does.
    TapPad(PadStart);
    EXPECT_EQ(GameState, gsPaused);
    EXPECT_TRUE(GamePaused);
    TapPad(PadStart);
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_FALSE(GamePaused);

    // B asks to leave the game; B again answers the question and plays on.
    TapPad(PadB);
    EXPECT_EQ(GameState, gsConfirmLeaveGame);
    TapPad(PadB);
    EXPECT_EQ(GameState, gsPlaying);
    TapPad(PadB);
    // From item 2, Left moves to item 1, which A then takes as Yes.
    ExitMenu->Item = 2;
    TapPad(PadLeft);
    EXPECT_EQ(ExitMenu->Item, 1);
    TapPad(PadA);  // Yes
    EXPECT_EQ(GameState, gsMainMenu);
}

TEST_F(Pad, TheDPadAndStickMoveTheMenusAndAChooses) {
    Start();
    fake->ConnectPad();
    // Up from the first item wraps to the last, item 6.
    TapPad(PadUp);
    EXPECT_EQ(MainMenu->Item, 6);
    TapPad(PadDown);
    EXPECT_EQ(MainMenu->Item, 1);
    // However long the stick is held over, it moves only one item.
    Tilt(PadLeftY, 1, 0.5);
    EXPECT_EQ(MainMenu->Item, 2) << "a stick held over is one step";
    Tilt(PadLeftY, -0.9f, 0.1);
    EXPECT_EQ(MainMenu->Item, 1);

    // B on the main menu asks to quit; B again backs out without exiting.
    TapPad(PadB);
    EXPECT_EQ(GameState, gsConfirmQuit);
    Tilt(PadLeftX, -1, 0.1);
    EXPECT_EQ(ExitMenu->Item, 1);
    TapPad(PadRight);
    EXPECT_EQ(ExitMenu->Item, 2);
    TapPad(PadB);
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_FALSE(fake->exitRequested);
    // A chooses the highlighted Start item and the level caption follows.
    TapPad(PadA);  // Start
    EXPECT_EQ(GameState, gsLevelIntro);
}

// The name entry by pad alone: A on a field opens the letter grid under it in place of OK and
// Cancel; the pad moves in the grid while the keys keep moving between the items and typing.
TEST_F(Pad, ThePadTypesTheNameWithTheLetterGrid) {
    // Points the score server at a local address for this test only; it is unset at the end.
    setenv("COOPWARD_SCORE_SERVER", "http://127.0.0.1:9", 1);
    StartPlaying();
    fake->ConnectPad();
    Game->Score = 550;
    TapPad(PadB);
    ExitMenu->Item = 1;
    // With a score of 550, leaving the game leads to the name entry.
    TapPad(PadA);  // Yes: the game ends with a score for the table
    ASSERT_EQ(GameState, gsNameEntryEdit1);
    // Clears the name so the letters typed below make all of it.
    RecordInputMenu->Name.clear();
    // While the grid is closed, the pad's Down moves to the next item.
    TapPad(PadDown);
    EXPECT_EQ(GameState, gsNameEntryEdit2) << "closed, the grid leaves the pad to the items";
    TapPad(PadUp);
    ASSERT_EQ(GameState, gsNameEntryEdit1);
    EXPECT_FALSE(LetterGrid.OpenFor(gsNameEntryEdit1));

    TapPad(PadA);
    EXPECT_TRUE(LetterGrid.OpenFor(gsNameEntryEdit1));
    EXPECT_EQ(RecordInputMenu->Name, "") << "the A that opens types nothing";
    RunFrame();
    EXPECT_TRUE(fake->Printed(LetterGridDoneWord));
    EXPECT_FALSE(fake->Printed(NameEntryCancelWord)) << "the grid stands where the answers were";
    TapPad(PadA);   // Q
    TapPad(PadUp);  // Shift
    TapPad(PadA);
    Tilt(PadLeftY, 1, 0.2);  // back to the top: the stick moves as the D-pad does
    TapPad(PadRight);
    TapPad(PadA);  // w
    TapPad(PadA);
    // B deletes the last letter, leaving "Qw" before the keyboard adds one more.
    TapPad(PadB);  // deletes the second w
    EXPECT_EQ(GameState, gsNameEntryEdit1) << "B deletes, it does not leave";
    Tap(18);  // the keyboard still types beside the grid
    EXPECT_EQ(RecordInputMenu->Name, "Qwe");
    // Start closes the grid and puts the answers back in its place.
    TapPad(PadStart);
    EXPECT_EQ(GameState, gsNameEntry);
    EXPECT_FALSE(LetterGrid.OpenFor(gsNameEntryEdit1));
    RunFrame();
    EXPECT_TRUE(fake->Printed(NameEntryCancelWord));

    TapPad(PadDown);  // the town
    ASSERT_EQ(GameState, gsNameEntryEdit2);
    // A preset town text that Done below must leave unchanged.
    RecordInputMenu->AddText = "Os";
    TapPad(PadA);
    EXPECT_TRUE(LetterGrid.OpenFor(gsNameEntryEdit2));
    // A key move between the items takes the grid along with the editing, so the grid closes.
    Tap(KeyUp);  // a key moves between the items, and the grid goes with the editing
    EXPECT_EQ(GameState, gsNameEntryEdit1);
    RunFrame();
    EXPECT_FALSE(LetterGrid.OpenFor(gsNameEntryEdit2));
    EXPECT_FALSE(fake->Printed(LetterGridDoneWord));
    Tap(KeyDown);
    TapPad(PadA);
    ASSERT_TRUE(LetterGrid.OpenFor(gsNameEntryEdit2));
    TapPad(PadDown);
    EXPECT_EQ(GameState, gsNameEntryEdit2) << "open, the grid takes the pad's arrows";
    while (LetterGrid.Row != TLetterGrid::RowCount - 1) TapPad(PadUp);
    while (LetterGrid.Column != TLetterGrid::gcDone) TapPad(PadRight);
    // The bottom row's Done column closes the grid and leaves the text as it was.
    TapPad(PadA);  // Done
    EXPECT_EQ(GameState, gsNameEntry);
    EXPECT_EQ(RecordInputMenu->AddText, "Os");
    TapPad(PadDown);
    TapPad(PadA);  // OK
    EXPECT_EQ(GameState, gsConfirmSubmit);
    EXPECT_EQ(Records.Entry(6).Name, "Qwe");
    // Unset so later tests start with no score server setting.
    unsetenv("COOPWARD_SCORE_SERVER");
}

TEST_F(Pad, TheOptionsAdditionalTextOpensWithTheGridWhenThePadStartsIt) {
    Start();
    fake->ConnectPad();
    // Down to the Options item, then A opens it.
    TapPad(PadDown);
    TapPad(PadA);
    ASSERT_EQ(GameState, gsOptions);
    EditedSettings.AddText = "Ab";
    // One Down for each row from the display row to the text row.
    for (int row = orDisplay; row < orAddText; row++) TapPad(PadDown);
    TapPad(PadA);
    ASSERT_EQ(GameState, gsOptionsEditName);
    EXPECT_TRUE(LetterGrid.OpenFor(gsOptionsEditName));
    RunFrame();
    EXPECT_TRUE(fake->Printed(LetterGridShiftWord));
    EXPECT_FALSE(fake->Printed(OptionsApplyWord)) << "the grid stands over the rows below the text";
    // B deletes the "b", so the next letter follows the "A".
    TapPad(PadB);
    // Left from the first column wraps to the upper row's last letter, a single byte in the text.
    TapPad(PadLeft);  // Ü, the upper row's last
    TapPad(PadA);
    EXPECT_EQ(EditedSettings.AddText, "A\xDC");
    TapPad(PadUp);
    TapPad(PadA);  // Done
    EXPECT_EQ(GameState, gsOptions);
    EXPECT_EQ(OptMenu->Item, orAddText);
    RunFrame();
    EXPECT_TRUE(fake->Printed(OptionsApplyWord));

    // Only a pad start opens the grid; Enter edits by keyboard, and Enter again ends the editing.
    Tap(KeyEnter);  // the keyboard's Enter starts editing without the grid
    EXPECT_EQ(GameState, gsOptionsEditName);
    EXPECT_FALSE(LetterGrid.OpenFor(gsOptionsEditName));
    Tap(KeyEnter);
    EXPECT_EQ(GameState, gsOptions);
}

// The pad's Up is no key: a boss key set to Up does not take it.
TEST_F(Pad, ThePadIsNeverTakenForTheBossKey) {
    Start();
    // The boss key is set to the key the pad's Up mirrors in the menus.
    Settings.BossKey = KeyUp;
    fake->ConnectPad();
    TapPad(PadUp);
    // Up just wraps the menu to item 6: no exit and no restart record.
    EXPECT_EQ(MainMenu->Item, 6);
    EXPECT_FALSE(fake->exitRequested);
    EXPECT_FALSE(DataFileExists("boss.dat"));
}

TEST_F(Pad, APadPulledOutLeavesTheGameToTheMouse) {
    StartPlaying();
    fake->ConnectPad();
    // The stick is held fully over while the pad is pulled out.
    fake->TiltPad(PadLeftX, -1);
    RunFor(0.3);
    fake->RemovePad();
    RunFor(0.5);
    const double steered = Aim();
    RunFor(0.5);
    EXPECT_EQ(GameState, gsPlaying);
    // Once the pad is gone its last tilt is not kept, so the aim holds still.
    EXPECT_EQ(Aim(), steered) << "no stick left tilted";
    // The mouse aims again, and its click fires.
    PointAt(0, 4);
    Game->Missile->Reload();
    fake->ClickMouse();
    RunFrame();
    EXPECT_NEAR(Aim(), 0.2114, 5e-5);
    EXPECT_FALSE(Game->Missile->Loaded);
}

}  // namespace
