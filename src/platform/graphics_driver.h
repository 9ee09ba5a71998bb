// Whether the display has a graphics driver that draws for programs, asked of the window
// system itself.
#pragma once

namespace Platform {

// False when the X server offers programs no direct rendering (neither DRI3 nor DRI2: Xvfb,
// a remote display, a virtual machine without a graphics driver), where OpenGL falls back on
// drawing with the processor. display is the window's X11 Display*; true when this platform
// cannot tell (Windows, no X11).
bool DisplayHasGraphicsDriver(void* display);

}  // namespace Platform
