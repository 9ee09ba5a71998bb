// Recording the games.
#include "frame/game_recording.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "frame/saved_game_flow.h"
#include "frame/scratch_folder.h"
#include "gameplay/random.h"
#include "menus/main_menu.h"
#include "platform/files.h"
#include "platform/player_path.h"
#include "replay/replay_table.h"
#include "state/program_state.h"
#include "storage/entry_recordings.h"
#include "storage/record_file.h"
#include "storage/saved_game.h"
#include "storage/settings.h"

#ifndef COOPWARD_BUILD_NAME
#define COOPWARD_BUILD_NAME "Coopward"
#endif

namespace {

uint8_t tickStartItem = 0;
std::optional<TRecording> lastGame;

// A restarted program's game: what was recorded of it before the restart, until the scene
// loading resumes it.
std::optional<TRecording> resumed;
uint8_t resumedKind = 0;
uint64_t seedAtSceneLoading = 0;

// A played restart: what the restarted program did, until the player does it.
std::optional<TPlayedRestart> playedRestart;
// Where a played game is saved and loaded again; made the first time, kept for the process.
std::unique_ptr<TScratchFolder> playbackFolder;

// Hours of play take some megabytes; a larger file is none of ours.
constexpr size_t MostRecordingBytes = 64u << 20;

std::string ResumedRecordingPath() { return ResolvePlayerPath(ResumedRecordingName); }

void RemoveResumedRecording() {
    std::error_code error;
    std::filesystem::remove(ResumedRecordingPath(), error);
}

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

void KeepRecordingForRestart() {
    const bool inNameEntry =
        GameState == gsNameEntry || GameState == gsNameEntryEdit1 || GameState == gsNameEntryEdit2;
    const TRecording* kept = nullptr;
    if (inNameEntry && lastGame && lastGame->frames > 0) kept = &*lastGame;
    if (!inNameEntry && Recording()) kept = &CurrentRecording();
    std::string error;
    if (kept && WriteFileAtomically(ResumedRecordingPath(), EncodeRecording(*kept), error)) return;
    // The game goes on unrecorded after the restart: never with an older game's recording.
    if (kept)
        std::fprintf(stderr, "the game's recording could not be kept for the restart: %s\n", error.c_str());
    RemoveResumedRecording();
}

void TakeRecordingFromRestart(uint8_t kind) {
    resumed.reset();
    TBytes bytes;
    std::string error;
    const Platform::TFileRead read =
        Platform::ReadRegularFile(ResumedRecordingPath(), MostRecordingBytes + 1, bytes, error);
    RemoveResumedRecording();
    if (read != Platform::TFileRead::Ok || bytes.size() > MostRecordingBytes) return;
    auto recording = DecodeRecording(bytes, error);
    if (!recording || recording->frames == 0) {
        std::fprintf(stderr, "the game's recording from before the restart cannot be read: %s\n",
                     error.empty() ? "it holds no frame" : error.c_str());
        return;
    }
    if (GameState == gsNameEntry || GameState == gsNameEntryEdit1 || GameState == gsNameEntryEdit2) {
        lastGame = std::move(recording);
        return;
    }
    resumed = std::move(recording);
    resumedKind = kind;
}

void SceneLoadingBegins() { seedAtSceneLoading = RandomState(); }

void SceneLoaded(bool resumedGame) {
    if (resumedGame && resumed && !Playing())
        ContinueRecording(std::move(*resumed),
                          TRestartMark{resumedKind, seedAtSceneLoading, Settings.Windowed != 0});
    resumed.reset();
}

void PlayRestartOfGame() {
    const auto mark = PlayRestart();
    if (!mark) return;  // the playback is out of step, and ends
    if (!playbackFolder) playbackFolder = std::make_unique<TScratchFolder>("coopward-playback");
    // Without a folder of its own the game is saved nowhere (and the playback goes out of step),
    // never over the player's saved game.
    const std::string& folder = playbackFolder->Path();
    KeepSavedGameIn(folder.empty() ? "/nonexistent/coopward-playback" : folder);
    SaveGame();
    playedRestart = TPlayedRestart{*mark, GameState, MenuScene};
}

std::optional<TPlayedRestart> TakePlayedRestart() {
    auto taken = std::move(playedRestart);
    playedRestart.reset();
    return taken;
}

void PlayedRestartDone() { KeepSavedGameIn(std::string()); }
