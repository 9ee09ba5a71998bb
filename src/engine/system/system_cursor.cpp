// Asking the X server for the pointer; SDL's global mouse state elsewhere (Windows reads it live).
#include "engine/system/system_cursor.h"

#include <SDL_syswm.h>

// On X11 builds the X server is asked for the pointer against the default root window, so rootX
// and rootY are screen coordinates.
void ReadSystemCursor(SDL_Window* window, int& x, int& y) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(COOPWARD_HAVE_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned int buttons = 0;
        // XQueryPointer returns false when the pointer is on another screen; then, as off X11,
        // SDL's global mouse state answers.
        if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX,
                          &windowY, &buttons)) {
            x = rootX;
            y = rootY;
            return;
        }
    }
#else
    (void)window;
#endif
    SDL_GetGlobalMouseState(&x, &y);
}
