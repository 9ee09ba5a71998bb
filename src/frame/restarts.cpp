// The game is saved before the restart record is written: a record never points at files that
// were not written whole.
#include "frame/restarts.h"

#include <string>

#include "frame/game_flow.h"
#include "frame/game_recording.h"
#include "frame/saved_game_flow.h"
#include "replay/replay_table.h"
#include "state/program_state.h"
#include "storage/program_files.h"

namespace {

// The game saved when it is in progress, then the record for the next start; false (the player
// told) when either could not be written, and then nothing restarts.
bool PrepareRestart(bool startVisible) {
    if (IsResumable(GameState)) {
        if (!SaveGame()) return false;
        KeepRecordingForRestart();
    }
    return WriteRestartRecord(startVisible, false, false);
}

}  // namespace

bool IsResumable(TGameState state) {
    return state == gsPlaying || state == gsPaused || state == gsConfirmLeaveGame || state == gsNameEntry ||
           state == gsNameEntryEdit1 || state == gsNameEntryEdit2;
}

bool IsRestorable(TGameState state) {
    switch (state) {
        case gsMainMenu:
        case gsOptions:
        case gsOptionsEditName:
        case gsOptionsWaitKey:
        case gsHelp:
        case gsConfirmQuit:
        case gsRecords:
        case gsConfirmClearRecords:
            return true;
        default:
            return IsResumable(state);
    }
}

// A game played back restarts where the recorded one did, in place: no file of the player's is
// written and the program goes on.
TInterruptRequest RestartHidden() {
    if (Playing()) {
        PlayRestartOfGame();
        return {};
    }
    if (!PrepareRestart(false)) return {};
    return ikBossKeyOrMaximize;
}

TInterruptRequest RestartInOtherDisplayMode() {
    if (Playing()) {
        PlayRestartOfGame();
        return {};
    }
    if (!PrepareRestart(true)) return {};
    Settings.Windowed = !Settings.Windowed;
    std::string error;
    if (!WriteSettingsFile(Settings, error)) ShowMessage("The settings could not be saved: " + error);
    return ikDisplayMode;
}
