// Recording the games.
#include "frame/game_recording.h"

#include <cstdio>
#include <string>

#include "gameplay/random.h"
#include "menus/main_menu.h"
#include "replay/replay_table.h"
#include "state/program_state.h"
#include "storage/entry_recordings.h"
#include "storage/settings.h"

#ifndef COOPWARD_BUILD_NAME
#define COOPWARD_BUILD_NAME "Coopward"
#endif

namespace {

uint8_t tickStartItem = 0;
std::optional<TRecording> lastGame;

}  // namespace

void NoteTickStart() { tickStartItem = MainMenu ? MainMenu->Item : 0; }

void BeginGameRecording() {
    lastGame.reset();
    if (Playing()) {
        RandomSeed(PlayedRecording().seed);
        return;
    }
    TRecording header;
    header.build = COOPWARD_BUILD_NAME;
    header.seed = RandomState();
    header.settings = EncodeSettings(Settings);
    header.start = {tickStartItem};
    StartRecording(std::move(header));
}

void FinishGameRecording() {
    if (Recording()) lastGame = FinishRecording();
}

void DropGameRecording() {
    if (Recording()) FinishRecording();
}

void KeepRecordingOf(const TRecordEntry& entry) {
    std::string error;
    if (lastGame && lastGame->frames > 0 && !WriteEntryRecording(entry, EncodeRecording(*lastGame), error))
        std::fprintf(stderr, "the game's recording could not be kept: %s\n", error.c_str());
    DropRecordingsNotIn(Records);
}

const std::optional<TRecording>& LastGameRecording() { return lastGame; }

bool PlayGameRecording(const TRecording& recording) {
    if (recording.start.size() != 1 || recording.start[0] > miExit || !MainMenu) return false;
    MainMenu->Item = recording.start[0];
    StartPlayback(recording);
    return true;
}
