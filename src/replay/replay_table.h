// Recording and playing back at the engine's table. A recording table forwards every operation
// to the engine and keeps what the game read (recording.h says which readings); a playback table
// answers those readings from a recording and forwards the rest, so that the game draws and
// sounds as it did. Either is handed to LibInit in place of the engine's own table.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine_api.h"
#include "replay/recording.h"

// Starts recording what the game reads from engine; the recording starts with header's fields
// (its readings are dropped). The table returned is valid until the next start. A recording or a
// playback that was running ends.
const TEngineTable* StartRecording(const TEngineTable* engine, TRecording header);
// What was recorded since StartRecording; the recording goes on.
const TRecording& CurrentRecording();

// Starts playing recording back over engine.
const TEngineTable* StartPlayback(const TEngineTable* engine, TRecording recording);

struct TPlayback {
    uint32_t frames = 0;     // frames played so far
    bool ended = false;      // every reading was played
    bool outOfStep = false;  // the game read something else than the recording holds
    std::string fault;       // then what
};
// How the playback stands. Once it has ended or is out of step, the game reads no input, the
// clock stands still, and the window reports no events.
TPlayback PlaybackState();
