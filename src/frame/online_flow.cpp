// The one worker at a time, owned here; it touches nothing of the game's.
#include "frame/online_flow.h"

#include <memory>

#include "engine/engine.h"
#include "exitscreen/go_to_link.h"
#include "frame/game_flow.h"
#include "frame/state_change.h"
#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/main_menu.h"
#include "menus/record_input_menu.h"
#include "online/conn_thread.h"
#include "online/score_server.h"
#include "state/program_state.h"

namespace {
std::unique_ptr<ConnThread> Worker;
TConnLimits Limits;
}  // namespace

void SetSubmissionLimits(const TConnLimits& limits) { Limits = limits; }

void StartSubmission() {
    ChangeState(gsConnecting);
    Worker.reset();  // the previous attempt has ended: its outcome was applied
    Worker = std::make_unique<ConnThread>(
        TSubmissionData{RecordInputMenu->Name, Game->Score, Settings.AddText}, ScoreServerBase(), Limits);
}

void ApplySubmissionOutcome() {
    if (!Worker || GameState != gsConnecting) return;
    switch (Worker->Outcome()) {
        case TSubmissionOutcome::Running:
            break;
        case TSubmissionOutcome::Failed:
            Worker.reset();
            ChangeState(gsConnectFailed);
            break;
        case TSubmissionOutcome::Done:
            Worker.reset();
            iPrintsHide();
            ExitMenu->Hide();
            MainMenu->Show();
            ReturnToMenuScene();
            break;
    }
}

void EndSubmission() { Worker.reset(); }

void OpenOnlineTable() { LinkOpener(OnlineTableAddress(ScoreServerBase())); }
