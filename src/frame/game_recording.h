// Every game is recorded, from the beginning of the tick it starts in to the end of its
// game-over picture: what the game read from the engine, its random generator's state, the
// settings that change play, and the main menu's highlighted item at the tick's beginning (a
// game started with Enter starts from it).
#pragma once

#include <optional>

#include "replay/recording.h"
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
