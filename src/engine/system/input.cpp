// Latching key and button presses between frames.
#include "engine/system/input.h"

void TInput::KeyPressed(int code, bool repeat) {
    if (!Valid(code)) return;
    down[code] = true;
    // An auto-repeat keeps the key down but never latches another click.
    if (!repeat) pressed[code] = true;
}

void TInput::KeyReleased(int code) {
    if (Valid(code)) down[code] = false;
}

void TInput::ButtonPressed(int button) {
    if (button >= 0 && button < MouseButtonCount) buttonPressed[button] = true;
}

void TInput::ReleaseAll() {
    down.fill(false);
    pressed.fill(false);
    clicked.fill(false);
    buttonPressed.fill(false);
    buttonClicked.fill(false);
}

void TInput::BeginFrame() {
    // Presses since the last call become this frame's clicks and the latch is emptied, so each
    // press is clicked in exactly one frame.
    clicked = pressed;
    pressed.fill(false);
    buttonClicked = buttonPressed;
    buttonPressed.fill(false);
}
