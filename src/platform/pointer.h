// The system pointer's place on the screen, asked of the windowing system itself.
#pragma once

namespace Platform {

// The pointer's place in screen pixels. display is the window's connection to the X server (an
// X11 Display*) and is not used on Windows. False when this platform cannot tell; the caller
// then asks its window library.
bool PointerPosition(void* display, int& x, int& y);

}  // namespace Platform
