// Plays a recorded game on the headless engine, at full speed, and says how it ended: what the
// verifier prints, and what the score server compares with the score it was sent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "replay/recording.h"

struct TVerdict {
    bool played = false;  // the game read its whole recording, in step, and no more
    std::string fault;    // else why not
    int32_t level = 0;
    int32_t score = 0;
    int lives = 0;
    uint32_t frames = 0;  // ticks played
    uint64_t digest = 0;  // of the game's state at the end
};

// Runs the whole program on the headless engine from its start to the main menu, with the
// recording's settings and no other file of the player's (folder, an empty folder of the
// caller's, holds the program's files meanwhile), then plays the recording. Uses the program's
// global state: once a process. eachFrame, when given, is called after every frame of the game
// with the frames played so far.
TVerdict VerifyRecording(const TRecording& recording, const std::string& folder,
                         const std::function<void(uint32_t frames)>& eachFrame = {});

// A digest of the game's state: level, score, lives, and every egg's colour, place and state.
uint64_t GameDigest();
// A digest of what moves smoothly, to the last bit: the gun's aim, the flying egg's place and
// direction, the hens' and the snake's places. Two builds that compute a sine or an arctangent
// differently part here first, frames before the game's state does.
uint64_t GamePlacesDigest();
