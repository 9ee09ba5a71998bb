// POSIX (X11) and Windows branches of the pointer's place.
#include "platform/pointer.h"

#ifdef _WIN32
#include <windows.h>
#elif defined(COOPWARD_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace Platform {

#ifdef _WIN32

// The display argument is ignored. GetCursorPos reports virtual-screen pixels, and its failure is
// passed on as false.
bool PointerPosition(void*, int& x, int& y) {
    POINT point;
    if (!GetCursorPos(&point)) return false;
    x = point.x;
    y = point.y;
    return true;
}

#else

bool PointerPosition([[maybe_unused]] void* display, [[maybe_unused]] int& x, [[maybe_unused]] int& y) {
#ifdef COOPWARD_HAVE_X11
    // Without an X connection the caller falls back on its window library.
    if (!display) return false;
    Display* connection = static_cast<Display*>(display);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    // XQueryPointer returns false when the pointer is on another screen than the default root
    // window. The root-relative coordinates are the screen pixels returned.
    if (!XQueryPointer(connection, DefaultRootWindow(connection), &root, &child, &rootX, &rootY, &windowX,
                       &windowY, &buttons))
        return false;
    x = rootX;
    y = rootY;
    return true;
#else
    return false;
#endif
}

#endif

}  // namespace Platform
