// The system pointer's place on the screen, in screen pixels.
#pragma once

#include <SDL.h>

// On X11 SDL 2.26 answers SDL_GetGlobalMouseState from a cache that only XInput2's raw motion
// events refresh; where none arrive (Xvfb driven by xdotool, some remote desktops) it keeps
// the place the pointer had when the window opened. So on X11 the server is asked directly.
void ReadSystemCursor(SDL_Window* window, int& x, int& y);
