// Case-insensitive resolution of the game's Windows-style file names.
#include "platform/game_path.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The entry of folder named like component: the exact name if it exists, else the first entry
// whose name differs only in case, else the component as written.
std::string MatchComponent(const std::filesystem::path& folder, const std::string& component) {
    std::error_code error;
    if (std::filesystem::exists(folder / component, error)) return component;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return component;
    std::string best;
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        if (SameIgnoringCase(name, component) && (best.empty() || name < best)) best = name;
    }
    return best.empty() ? component : best;
}

}  // namespace

std::string ResolveGamePath(std::string_view name) { return ResolvePathIn(GameDirectory(), name); }

std::string ResolvePathIn(const std::string& folder, std::string_view name) {
    std::filesystem::path path(folder);
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        std::string component(name.substr(start, end - start));
        if (!component.empty() && component != ".") path /= MatchComponent(path, component);
        start = end + 1;
    }
    return path.string();
}
