// Recording and playing back at the engine's table. The program hands LibInit the replay table,
// which forwards every operation to the engine. While a game is recorded it also keeps what the
// game read (recording.h says which readings); while one is played back it answers those
// readings from the recording instead, and forwards the rest, so that the game draws and sounds
// as it did. Only readings inside the frame loop's ticks count: what the loop reads between
// ticks to keep its pace goes to the engine either way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/engine_api.h"
#include "replay/recording.h"

// The table to hand LibInit, forwarding to engine. Calling it again with another engine (a test's
// fresh one) ends any recording or playback; with none, the replay table is out of use (null).
const TEngineTable* ReplayTable(const TEngineTable* engine);

// The frame loop's tick begins and ends.
void TickBegins();
void TickEnds();

// Records from now on, into a recording with header's build, seed, settings and start (its
// readings and frames are not used). Inside a tick, the recording begins with everything read
// since the tick began. A playback that was running ends.
void StartRecording(TRecording header);
// Goes on recording a game that a restarted program resumes: recorded is what the program
// before the restart recorded, up to where it saved the game; the mark follows it, then what is
// read from now on. The readings of this tick so far are no part of it.
void ContinueRecording(TRecording recorded, const TRestartMark& mark);
bool Recording();
// What was recorded so far.
const TRecording& CurrentRecording();
// Ends the recording and gives it (an empty one when none was running); the rest of the tick
// goes to the engine.
TRecording FinishRecording();

// Plays recording back from the next tick. A recording that was running ends.
void StartPlayback(TRecording recording);
bool Playing();
// The recording played, header and all.
const TRecording& PlayedRecording();
void StopPlayback();

struct TPlayback {
    uint32_t frames = 0;     // ticks played so far
    bool ended = false;      // every reading was played
    bool outOfStep = false;  // the game read something else than the recording holds
    std::string fault;       // then what
};
// How the playback stands. Once it has ended or is out of step, the game reads no input, the
// clock stands still, and the window reports no events.
TPlayback PlaybackState();

// The played game restarts itself where its recording holds a restart: the mark, or nothing
// (the playback out of step) when the recording holds something else. From then on nothing is
// read (no input, the clock stands) until GoOnAfterRestart: the player does what the restarted
// program did and reads on from its readings.
std::optional<TRestartMark> PlayRestart();
void GoOnAfterRestart();

// The player's own input while a recording plays: whether the player pressed a key or a button or
// clicked in a frame of the playback, or the window reported an event at a tick's beginning. The
// events are kept for the game, for when the playback has stopped; the rest of a tick in which
// the playback stopped reads no input.
bool PlayerInterrupts();

// Seconds of the engine's clock since the player last pressed, clicked or moved the pointer, or
// since a playback stopped (the main menu's demo waits for it).
double SecondsWithoutInput();
