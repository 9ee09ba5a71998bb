// The frame's side of the exit screen.
#include "frame/exit_screen_flow.h"

#include <memory>

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "exitscreen/share_screen.h"
#include "frame/pad_keys.h"
#include "frame/state_change.h"
#include "menus/exit_menu.h"
#include "state/program_state.h"

namespace {

// Owns the exit screen that ShareScreen points at; each entry replaces it with a new one.
std::unique_ptr<TShareScreen> ShareScreenObject;

// A press on either the keyboard or the pad counts.
bool Pressed(int key) { return iKeyClick(key) != 0 || PadKeyClick(key); }

// The arrows, Tab, Enter and Escape, or a pad's D-pad, stick, A and B.
TExitScreenKeys ExitScreenKeys() {
    // The pad's keys are read once here, before the Pressed calls below look at them.
    ReadPadKeys();
    const bool tab = iKeyClick(KeyTab) != 0;
    const bool shift = iKeyDown(KeyLeftShift) != 0 || iKeyDown(KeyRightShift) != 0;
    TExitScreenKeys keys;
    const bool next = Pressed(KeyRight) || Pressed(KeyDown) || (tab && !shift);
    const bool previous = Pressed(KeyLeft) || Pressed(KeyUp) || (tab && shift);
    // Move is -1, 0 or 1; a next and a previous in the same frame cancel, e.g. Right with
    // Shift+Tab gives 0.
    keys.Move = (next ? 1 : 0) - (previous ? 1 : 0);
    keys.ToExit = Pressed(KeyEscape);
    keys.Press = Pressed(KeyEnter);
    return keys;
}

}  // namespace

void EnterExitScreen() {
    iPrintsHide();
    ExitMenu->Hide();
    // ShareScreen is cleared before the old screen is destroyed and set again only once the new
    // one exists.
    ShareScreen = nullptr;
    ShareScreenObject = std::make_unique<TShareScreen>();
    ShareScreen = ShareScreenObject.get();
    ShareScreen->LoadConfig();
    ChangeState(gsExitScreen);
}

TInterruptRequest RunExitScreen() {
    // Before the first entry there is no screen, so nothing is drawn or asked for.
    if (!ShareScreen) return {};
    ShareScreen->Update();
    ShareScreen->UseKeys(ExitScreenKeys());
    ShareScreen->Draw();
    if (ShareScreen->TakeExitChosen()) return ikExitButton;
    return {};
}
