// The pointer from the window system where the platform can ask it, else SDL's global state.
#include "engine/system/present/system_cursor.h"

#include <SDL_syswm.h>

#include "platform/pointer.h"

void ReadSystemCursor(SDL_Window* window, int& x, int& y) {
    void* display = nullptr;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        display = info.info.x11.display;
#else
    (void)window;
#endif
    if (Platform::PointerPosition(display, x, y)) return;
    SDL_GetGlobalMouseState(&x, &y);
}
