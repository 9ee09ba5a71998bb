// Keyboard and mouse buttons as the game reads them: held keys, and clicks latched per frame so
// that a press is seen in exactly one frame however often the game asks. A key tapped between
// two frames is also held in the frame that sees its click: on slow frames a quick Alt+Enter
// would otherwise never show both keys down at once.
#pragma once

#include <array>

#include "engine/system/input/scan_codes.h"

inline constexpr int MouseButtonCount = 3;  // 0 left, 1 right, 2 middle

class TInput {
public:
    // From the event pump; code is a PC scan code (0: ignored), repeat an auto-repeated press.
    void KeyPressed(int code, bool repeat);
    void KeyReleased(int code);
    void ButtonPressed(int button);
    // All keys and buttons up (focus lost, or a new engine start).
    void ReleaseAll();

    // The presses since the previous frame become this frame's clicks.
    void BeginFrame();

    bool KeyDown(int code) const { return Valid(code) && down[code]; }
    bool KeyClick(int code) const { return Valid(code) && clicked[code]; }
    bool ButtonClick(int button) const {
        return button >= 0 && button < MouseButtonCount && buttonClicked[button];
    }

private:
    static bool Valid(int code) { return code > 0 && code < KeyCodeCount; }

    std::array<bool, KeyCodeCount> down{};
    std::array<bool, KeyCodeCount> pressed{};            // since the last BeginFrame
    std::array<bool, KeyCodeCount> clicked{};            // in this frame
    std::array<bool, KeyCodeCount> releasedEarly{};      // up again before a frame saw the press
    std::array<bool, KeyCodeCount> releaseAfterFrame{};  // held through this frame only
    std::array<bool, MouseButtonCount> buttonPressed{};
    std::array<bool, MouseButtonCount> buttonClicked{};
};
