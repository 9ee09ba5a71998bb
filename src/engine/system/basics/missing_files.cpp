// One line per unreadable file: a level start that asks for a missing picture 700 times
// must not flood the terminal.
#include "engine/system/basics/missing_files.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

bool FirstTime(std::string key) {
    static std::set<std::string> seen;
    return seen.insert(std::move(key)).second;
}

}  // namespace

void ReportUnreadableFile(std::string_view what, std::string_view name, std::string_view reason) {
    if (!FirstTime(std::string(what) + '\n' + std::string(name))) return;
    std::fprintf(stderr, "Coopward engine: cannot read %.*s \"%.*s\" (%.*s); going on without it\n",
                 static_cast<int>(what.size()), what.data(), static_cast<int>(name.size()), name.data(),
                 static_cast<int>(reason.size()), reason.data());
}

void ReportOnce(std::string_view message) {
    if (!FirstTime(std::string(message))) return;
    std::fprintf(stderr, "Coopward engine: %.*s\n", static_cast<int>(message.size()), message.data());
}
