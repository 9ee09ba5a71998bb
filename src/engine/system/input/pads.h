// The game controllers as the game reads them, from the event pump's controller events: every
// open pad counts (a button is held when any pad holds it; an axis reads the pad that moves it
// furthest), clicks are latched per frame as the keys' are, and a pad that goes away takes its
// held buttons and tilted sticks with it.
#pragma once

#include <array>
#include <map>

#include "engine/pad_codes.h"

class TPads {
public:
    // pad is the controller's instance id; button and axis are numbered as in pad_codes.h.
    void Added(int pad);
    void Removed(int pad);
    void ButtonPressed(int pad, int button);
    void ButtonReleased(int pad, int button);
    void AxisMoved(int pad, int axis, int value);  // -32768 .. 32767
    // Every button up and every stick centred (focus lost, or a new engine start).
    void ReleaseAll();

    // The presses since the previous frame become this frame's clicks.
    void BeginFrame();

    int Count() const { return static_cast<int>(pads.size()); }
    // Held by some pad, or pressed and let go again before this frame saw it.
    bool ButtonDown(int button) const;
    bool ButtonClick(int button) const { return ValidButton(button) && clicked[button]; }
    float Axis(int axis) const;

private:
    struct TPad {
        std::array<bool, PadButtonCount> down{};
        std::array<int, PadAxisCount> axes{};
    };
    static bool ValidButton(int button) { return button >= 0 && button < PadButtonCount; }
    static bool ValidAxis(int axis) { return axis >= 0 && axis < PadAxisCount; }

    std::map<int, TPad> pads;
    std::array<bool, PadButtonCount> pressed{};  // since the last BeginFrame
    std::array<bool, PadButtonCount> clicked{};  // in this frame
};
