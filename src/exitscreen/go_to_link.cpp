// Opening link files.
#include "exitscreen/go_to_link.h"

#include "platform/game_path.h"
#include "platform/platform.h"
#include "storage/record_file.h"

std::function<bool(const std::string& path)> LinkOpener = Platform::OpenWithShell;

bool OpenLink(const std::string& path) {
    const std::string file = ResolveGamePath(path);
    // A link whose file has gone since the screen was loaded is quietly not opened.
    if (!FileExists(file)) return false;
    return LinkOpener && LinkOpener(file);
}
