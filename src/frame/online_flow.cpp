// The one worker at a time, owned here; it touches nothing of the game's.
#include "frame/online_flow.h"

#include <memory>

#include "engine/engine.h"
#include "exitscreen/go_to_link.h"
#include "frame/game_flow.h"
#include "frame/game_recording.h"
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
// A worker whose submission is done and that still uploads the game's recording; kept until it
// ends or the program does.
std::unique_ptr<ConnThread> Uploader;
TConnLimits Limits;

// The last game's recording as its file holds it, a copy of the worker's own; empty when none was kept.
std::string RecordingBytes() {
    const std::optional<TRecording>& recording = LastGameRecording();
    if (!recording) return std::string();
    const TBytes bytes = EncodeRecording(*recording);
    return std::string(bytes.begin(), bytes.end());
}
}  // namespace

void SetSubmissionLimits(const TConnLimits& limits) { Limits = limits; }

void StartSubmission() {
    ChangeState(gsConnecting);
    Worker.reset();  // the previous attempt has ended: its outcome was applied
    Worker = std::make_unique<ConnThread>(
        TSubmissionData{RecordInputMenu->Name, Game->Score, Settings.AddText, RecordingBytes()},
        ScoreServerBase(), Limits);
}

void ApplySubmissionOutcome() {
    if (Uploader && Uploader->Finished()) Uploader.reset();
    if (!Worker || GameState != gsConnecting) return;
    switch (Worker->Outcome()) {
        case TSubmissionOutcome::Running:
            break;
        case TSubmissionOutcome::Failed:
            Worker.reset();
            ChangeState(gsConnectFailed);
            break;
        case TSubmissionOutcome::Done:
            // An upload still under way goes on; one left from an earlier submission is ended.
            Uploader = std::move(Worker);
            iPrintsHide();
            ExitMenu->Hide();
            MainMenu->Show();
            ReturnToMenuScene();
            break;
    }
}

void EndSubmission() {
    Worker.reset();
    Uploader.reset();
}

void OpenOnlineTable() { LinkOpener(OnlineTableAddress(ScoreServerBase())); }
