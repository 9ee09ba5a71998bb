// The frame's side of the exit screen.
#include "frame/exit_screen_flow.h"

#include <memory>

#include "engine/engine.h"
#include "exitscreen/share_screen.h"
#include "frame/state_change.h"
#include "menus/exit_menu.h"
#include "state/program_state.h"

namespace {
std::unique_ptr<TShareScreen> ShareScreenObject;
}

void EnterExitScreen() {
    iPrintsHide();
    ExitMenu->Hide();
    ShareScreen = nullptr;
    ShareScreenObject = std::make_unique<TShareScreen>();
    ShareScreen = ShareScreenObject.get();
    ShareScreen->LoadConfig();
    ChangeState(gsExitScreen);
}

TInterruptRequest RunExitScreen() {
    if (!ShareScreen) return {};
    ShareScreen->Update();
    ShareScreen->Draw();
    if (ShareScreen->TakeExitChosen()) return ikExitButton;
    return {};
}
