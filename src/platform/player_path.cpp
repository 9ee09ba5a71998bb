// Placing the player's files beside the game data or in the player's own folder.
#include "platform/player_path.h"

#include <filesystem>
#include <system_error>

#include "platform/game_folders.h"
#include "platform/game_path.h"

namespace {

// Made as private to the player, as the base directory rules ask; folders above it that had to
// be made too keep the usual permissions.
void MakePlayerFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return;
    if (std::filesystem::create_directories(folder, error))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
}

}  // namespace

std::string ResolvePlayerPath(std::string_view name) {
    const std::string& folder = PlayerDirectory();
    if (folder.empty()) return ResolveGamePath(name);
    const size_t slash = name.find_last_of("/\\");
    const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
    MakePlayerFolder(folder);
    return (std::filesystem::path(folder) / file).string();
}

std::string ShownPlayerPath(const std::string& path) {
    const std::string& game = GameDirectory();
    const bool inGame = PlayerDirectory().empty() && path.size() > game.size() + 1 &&
                        path.rfind(game, 0) == 0 && (path[game.size()] == '/' || path[game.size()] == '\\');
    if (!inGame) return path;
    std::string shown = path.substr(game.size() + 1);
    for (char& c : shown) {
        if (c == '\\') c = '/';
    }
    return shown;
}
