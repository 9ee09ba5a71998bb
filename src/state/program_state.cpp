// Storage of the program-wide state.
#include "state/program_state.h"

#include "engine/engine.h"

TGameState GameState = gsNone;
bool MenuScene = false;
bool GamePaused = false;

TSettings Settings;
TSettings EditedSettings;
TRecords Records;
int NewRecordRank = 0;
TBossRecord BossRecord;

int Camera = 0;
int GameFont = 0;
int LoadingSprite = 0, BackgroundSprite = 0, GroundSprite = 0, LogoSprite = 0, GameOverSprite = 0,
    CursorSprite = 0, PanelSprite = 0;
int ShootSound = 0, MenuChangeSound = 0, ChickSound = 0, ConvSound = 0, BonusSound = 0, EatingSound = 0;

int Song = 0;
int SongOrder = 0;

// Intervals are in seconds. Due compares them with times from the same clock as iSystemTimer,
// which Enable reads.
TTimer Timer1{0.1L}, Timer2{0.1L}, Timer3{0.1L}, Timer4{0.1L};
TTimer Timer5{1.0L}, Timer6{1.0L};
TTimer Timer7{2.0L};

// A repeated Enable returns early, so calling it again on a running timer does not push its next
// tick back.
void TTimer::Enable() {
    if (Enabled) return;
    Enabled = true;
    LastTick = iSystemTimer();
}

// Example: Interval 1.0, enabled at 10.0. Due(10.6) is false; Due(11.2) is true and sets LastTick
// to 11.2, so the next tick is at 12.2 or later. Late ticks are not made up.
bool TTimer::Due(long double now) {
    if (!Enabled || now - LastTick < Interval) return false;
    LastTick = now;
    return true;
}

void ShowMessage(const std::string& text) { iMessageBox(text.c_str(), "Coopward"); }

namespace {

// Holds the steered point together with the pointer as it was when steering began, so that any
// later move of the pointer can be detected.
struct TSteeredCursor {
    bool active = false;
    double x = 0, y = 0;
    bool pointerOnField = false;  // the pointer as it was when the cursor was steered
    double pointerX = 0, pointerY = 0;
};
TSteeredCursor Steered;

// The states in which the gun is on the field and nothing else is to be pointed at.
bool GameInProgress(TGameState state) {
    return state == gsPlaying || state == gsPaused || state == gsLevelIntro || state == gsLevelStart ||
           state == gsLifeLost || state == gsGameOverSnake || state == gsGameOver;
}

bool PointerWorldPosition(double& x, double& y) {
    if (!Settings.Windowed) {
        // Example: a mouse reading of 0.5 gives x 0, 0 gives -16 and 1 gives 16; for y, 0 gives 12
        // and 1 gives -12.
        x = 32.0 * iMouseX() - 16.0;
        y = 12.0 - 24.0 * iMouseY();
        return true;
    }
    int cursor[2] = {0, 0};
    int field[4] = {0, 0, 1, 1};
    iCursorPos(cursor);
    iWindowFieldRect(field);
    const double px = cursor[0], py = cursor[1];
    const double left = field[0], top = field[1], width = field[2], height = field[3];
    // When this returns false, x and y are left untouched. Example: field left 100 and width 640,
    // cursor at 420: x = 32*320/640-16 = 0.
    if (px < left || px > left + width || py < top || py > top + height || width <= 0 || height <= 0)
        return false;
    x = 32.0 * (px - left) / width - 16.0;
    y = 12.0 - 24.0 * (py - top) / height;
    return true;
}

}  // namespace

bool CursorWorldPosition(double& x, double& y) {
    double px = 0, py = 0;
    const bool onField = PointerWorldPosition(px, py);
    // Outside the game states the steered point is ignored but not cleared, so it returns in play
    // if the pointer has not moved.
    if (Steered.active && GameInProgress(GameState)) {
        // The comparison is exact, so any change of the pointer, including crossing the field's
        // edge, ends steering.
        if (onField == Steered.pointerOnField && px == Steered.pointerX && py == Steered.pointerY) {
            x = Steered.x;
            y = Steered.y;
            return true;
        }
        Steered.active = false;  // the mouse moved: it aims again
    }
    if (!onField) return false;
    x = px;
    y = py;
    return true;
}

void SteerCursor(double x, double y) {
    // Zeroed because PointerWorldPosition leaves them unset off the field. This matches
    // CursorWorldPosition's zero start, so an unmoved pointer off the field still compares equal.
    Steered.pointerX = 0;
    Steered.pointerY = 0;
    Steered.pointerOnField = PointerWorldPosition(Steered.pointerX, Steered.pointerY);
    Steered.x = x;
    Steered.y = y;
    Steered.active = true;
}

// Resetting to a default object clears every field, so the next steer starts from scratch.
void ReleaseSteeredCursor() { Steered = TSteeredCursor(); }
