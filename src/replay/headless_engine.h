// An engine that shows nothing, plays nothing and reads no input: the game's logic runs on it at
// full speed to check a recording. It hands out handles, keeps the sprites' places (the game
// reads them back), and its clock moves only when the frame loop waits.
#pragma once

#include <array>
#include <deque>

#include "engine/engine_api.h"

// The table of a fresh headless engine (any earlier one is forgotten); its clock starts at
// seconds.
const TEngineTable* HeadlessEngine(double seconds);

// A scripted player's input on the headless engine (the demo is played so): the pointer in
// fractions of the field from its top left corner, in a window whose client area is the field,
// and a click of the left button, taken by the next frame; the keys held, and a key pressed,
// taken by the next frame (held in it too); the window's events, one each time it is asked.
struct THeadlessInput {
    float pointerX = 0.5f, pointerY = 0.5f;
    bool click = false;
    std::array<bool, 256> keysDown{};
    int keyPress = 0;
    std::deque<int> windowEvents;
};
THeadlessInput& HeadlessInput();
