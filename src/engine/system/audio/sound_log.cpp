// The log file is opened on the first call and each line is flushed at once.
#include "engine/system/audio/sound_log.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::FILE* OpenLog() {
    const char* path = std::getenv("COOPWARD_SOUND_LOG");
    if (!path || !*path) return nullptr;
    return std::fopen(path, "a");
}

}  // namespace

void LogSoundCall(std::string_view call, std::string_view name) {
    static std::FILE* log = OpenLog();
    if (!log) return;
    std::fprintf(log, "%.*s %.*s\n", static_cast<int>(call.size()), call.data(),
                 static_cast<int>(name.size()), name.data());
    std::fflush(log);
}
