// Latching key and button presses between frames.
#include "engine/system/input/input.h"

void TInput::KeyPressed(int code, bool repeat) {
    if (!Valid(code)) return;
    down[code] = true;
    // A fresh press cancels any early release still pending for the key.
    releasedEarly[code] = false;
    releaseAfterFrame[code] = false;
    if (!repeat) pressed[code] = true;
}

void TInput::KeyReleased(int code) {
    if (!Valid(code)) return;
    // A key released before any frame saw its press stays down until the frame that clicks it is
    // over.
    if (pressed[code]) {
        releasedEarly[code] = true;
    } else {
        down[code] = false;
    }
}

void TInput::ButtonPressed(int button) {
    if (button >= 0 && button < MouseButtonCount) buttonPressed[button] = true;
}

void TInput::ReleaseAll() {
    down.fill(false);
    pressed.fill(false);
    clicked.fill(false);
    releasedEarly.fill(false);
    releaseAfterFrame.fill(false);
    buttonPressed.fill(false);
    buttonClicked.fill(false);
}

void TInput::BeginFrame() {
    for (int code = 0; code < KeyCodeCount; code++) {
        if (releaseAfterFrame[code]) down[code] = false;
    }
    // Two steps: a key pressed and released between frames is down and clicked after the next
    // BeginFrame, and goes up at the BeginFrame after that.
    releaseAfterFrame = releasedEarly;
    releasedEarly.fill(false);
    clicked = pressed;
    pressed.fill(false);
    buttonClicked = buttonPressed;
    buttonPressed.fill(false);
}
