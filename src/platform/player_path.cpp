// Placing the player's files beside the game data or in the player's own folder.
#include "platform/player_path.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/game_folders.h"
#include "platform/game_path.h"

namespace {

std::mutex ProblemLock;
std::string FolderProblem;  // why the player's folder could not be made, the last time it was asked for

// Made as private to the player, as the base directory rules ask; folders above it that had to
// be made too keep the usual permissions. The reason it could not be made is kept for the
// messages about the files that then cannot be written.
void MakePlayerFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::string problem;
    if (!std::filesystem::is_directory(folder, error)) {
        if (std::filesystem::create_directories(folder, error)) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
            error.clear();
        } else if (!error && !std::filesystem::is_directory(folder, error)) {
            error = std::make_error_code(std::errc::not_a_directory);
        }
        if (error)
            problem = "the folder " + folder.string() + " for the player's files could not be made (" +
                      error.message() + ")";
    }
    const std::lock_guard<std::mutex> lock(ProblemLock);
    FolderProblem = problem;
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

std::string PlayerFolderProblem() {
    if (PlayerDirectory().empty()) return std::string();
    const std::lock_guard<std::mutex> lock(ProblemLock);
    return FolderProblem;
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
