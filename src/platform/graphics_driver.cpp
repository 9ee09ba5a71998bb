// The X11 branch of asking for a graphics driver; other platforms assume one.
#include "platform/graphics_driver.h"

#if defined(COOPWARD_HAVE_X11) && !defined(_WIN32)
#include <X11/Xlib.h>
#endif

namespace Platform {

bool DisplayHasGraphicsDriver([[maybe_unused]] void* display) {
#if defined(COOPWARD_HAVE_X11) && !defined(_WIN32)
    if (!display) return true;
    Display* connection = static_cast<Display*>(display);
    int opcode = 0, event = 0, error = 0;
    return XQueryExtension(connection, "DRI3", &opcode, &event, &error) ||
           XQueryExtension(connection, "DRI2", &opcode, &event, &error);
#else
    return true;
#endif
}

}  // namespace Platform
