// Game controllers' buttons and axes, merged over the open pads.
#include "engine/system/input/pads.h"

#include <cstdlib>

// try_emplace leaves a pad that is already known as it is, so a second Added neither releases its
// buttons nor centres its sticks.
void TPads::Added(int pad) { pads.try_emplace(pad); }

// Erasing the pad drops its held buttons and its axes from ButtonDown and Axis at once.
void TPads::Removed(int pad) { pads.erase(pad); }

// Events of a pad that was never opened, or is closed already, are left out.
void TPads::ButtonPressed(int pad, int button) {
    const auto found = pads.find(pad);
    if (found == pads.end() || !ValidButton(button)) return;
    found->second.down[button] = true;
    // Nothing clears pressed on release, so a press and release between two frames still shows as
    // a click, and as down, in the next frame.
    pressed[button] = true;
}

void TPads::ButtonReleased(int pad, int button) {
    const auto found = pads.find(pad);
    if (found != pads.end() && ValidButton(button)) found->second.down[button] = false;
}

void TPads::AxisMoved(int pad, int axis, int value) {
    const auto found = pads.find(pad);
    if (found != pads.end() && ValidAxis(axis)) found->second.axes[axis] = value;
}

void TPads::ReleaseAll() {
    for (auto& [id, pad] : pads) pad = TPad{};
    pressed.fill(false);
    clicked.fill(false);
}

void TPads::BeginFrame() {
    clicked = pressed;
    pressed.fill(false);
}

bool TPads::ButtonDown(int button) const {
    if (!ValidButton(button)) return false;
    if (clicked[button]) return true;
    for (const auto& [id, pad] : pads) {
        if (pad.down[button]) return true;
    }
    return false;
}

float TPads::Axis(int axis) const {
    if (!ValidAxis(axis)) return 0;
    int furthest = 0;
    for (const auto& [id, pad] : pads) {
        // The pad furthest from centre wins with its sign kept: pads at 1000 and -20000 read
        // -20000.
        if (std::abs(pad.axes[axis]) > std::abs(furthest)) furthest = pad.axes[axis];
    }
    const float value = static_cast<float>(furthest) / 32767.0f;
    // 32767 gives exactly 1, but -32768 gives about -1.00003, so only the low end needs clamping.
    return value < -1 ? -1 : value;
}
