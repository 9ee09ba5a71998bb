// Every game is recorded, from the beginning of the tick it starts in to the end of its
// game-over picture: what the game read from the engine, its random generator's state, the
// settings that change play, and the main menu's highlighted item at the tick's beginning (a
// game started with Enter starts from it).
#pragma once

#include <optional>

#include "replay/recording.h"
#include "state/game_state.h"
#include "storage/records.h"

// A tick begins: what a recording that starts in it starts from.
void NoteTickStart();

// The game starts: records it, with the random generator's state as the recording's seed; under
// a playback, puts the generator in the recording's state instead.
void BeginGameRecording();
// The game is over: its recording is kept as the last game's. A playback that reaches this point
// has played its whole recording.
void FinishGameRecording();
// The player left the game: its recording goes.
void DropGameRecording();
// Keeps the last game's recording as entry's, which its score just made; the table's entries
// that left it lose theirs. A recording that cannot be written is only told on standard error:
// the score is kept either way.
void KeepRecordingOf(const TRecordEntry& entry);
// The last game played to its end, when it was recorded.
const std::optional<TRecording>& LastGameRecording();

// Puts the main menu as it was when recording began and plays it back from the next tick; false
// when the recording's start is not one this program knows.
bool PlayGameRecording(const TRecording& recording);

// A game across the restarts that keep it (the boss key, Alt+Enter): its recording is written
// beside the saved game, and the restarted program goes on with it, after a restart mark.
inline constexpr const char* ResumedRecordingName = "data\\game.cwrp";

// Before the restart, after the game was saved: writes the game's recording so far (in the name
// entry, the finished game's) beside the saved game. Without one to keep, or when it cannot be
// written (told on standard error), an older file is removed: the game goes on unrecorded.
void KeepRecordingForRestart();
// The restarted program's start, resuming the game in the state it came back in: reads the
// recording beside the saved game and removes the file. In the name entry it is the last game's
// again; in a game, the scene loading goes on with it. A missing or damaged file leaves the game
// unrecorded. kind: the restart's Interrupt kind.
void TakeRecordingFromRestart(uint8_t kind);
// The scene loading begins; it ends, having resumed the saved game or not. The recording taken
// at the start goes on from here, after a mark with the random generator's state at the scene
// loading's beginning.
void SceneLoadingBegins();
void SceneLoaded(bool resumedGame);

// A played game restarts itself where the recorded one did: the mark is read, the game saved
// into the playback's own folder (never the player's files), and the restart waits for the end
// of the engine's frame. Nothing restarts for real. A recording that holds no restart here is
// out of step.
void PlayRestartOfGame();
// What the restarted program came back to, for the frame to do as it did: its mark, and the
// state and scene the game was in when it was saved.
struct TPlayedRestart {
    TRestartMark mark;
    TGameState state = gsNone;
    bool menuScene = false;
};
std::optional<TPlayedRestart> TakePlayedRestart();
// The played restart has loaded the game back: the saved game is the player's again.
void PlayedRestartDone();
