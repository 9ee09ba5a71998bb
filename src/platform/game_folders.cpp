// Finding the game data's folder and the player's files' folder, once, from the program's place.
#include "platform/game_folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/game_path.h"
#include "platform/platform.h"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#ifndef COOPWARD_DATA_FROM_PROGRAM
// The installed data's folder, as a path relative to the program's folder; a build can define its
// own before this point.
#define COOPWARD_DATA_FROM_PROGRAM "../../share/games/coopward"
#endif

namespace {

TGameFolders& Stored() {
    // Function-local static, so the lookup from the program's folder runs on the first call of any
    // getter or setter below. A Set call made before any read still runs the lookup first, then
    // overwrites its result.
    static TGameFolders folders = FindGameFolders(Platform::ProgramDirectory());
    return folders;
}

// Both a null pointer (unset variable) and an empty string count as no path, so neither can name a
// folder.
bool IsAbsolute(const char* path) { return path && *path && std::filesystem::path(path).is_absolute(); }

}  // namespace

bool HoldsGameData(const std::string& folder) {
    std::error_code error;
    // The error_code overload makes a missing or unreadable folder answer false instead of
    // throwing. ResolvePathIn matches each component in any letter case.
    return std::filesystem::is_regular_file(ResolvePathIn(folder, "data\\sprite.x"), error);
}

bool MarkedInstalled(const std::string& programDirectory) {
    std::error_code error;
    return std::filesystem::is_regular_file(ResolvePathIn(programDirectory, InstalledMarkerName), error);
}

std::string InstalledDataDirectory(const std::string& programDirectory) {
    // Example: a program in /usr/lib/coopward gives /usr/lib/coopward/../../share/games/coopward,
    // and lexical normalising turns that into /usr/share/games/coopward without touching the disk.
    return (std::filesystem::path(programDirectory) / COOPWARD_DATA_FROM_PROGRAM).lexically_normal().string();
}

#ifdef _WIN32

std::string PlayerDataDirectory(const char*, const char* appData) {
    // An unset or relative APPDATA gives an empty path, and FindGameFolders stores that as the
    // player's folder.
    if (!IsAbsolute(appData)) return std::string();
    return (std::filesystem::path(appData) / "Coopward").string();
}

std::string PlayerDataDirectory() { return PlayerDataDirectory(nullptr, std::getenv("APPDATA")); }

#else

std::string PlayerDataDirectory(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    if (IsAbsolute(xdgDataHome)) return (std::filesystem::path(xdgDataHome) / "coopward").string();
    // Reached only when XDG_DATA_HOME is unset, empty or relative.
    if (!IsAbsolute(home)) return std::string();
    return (std::filesystem::path(home) / ".local" / "share" / "coopward").string();
}

std::string PlayerDataDirectory() {
    const char* home = std::getenv("HOME");
    // With HOME unset or relative, the password entry of the real user id is asked. When there is
    // no entry, home stays null and only an absolute XDG_DATA_HOME can name a folder.
    if (!IsAbsolute(home)) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return PlayerDataDirectory(std::getenv("XDG_DATA_HOME"), home);
}

#endif

TGameFolders FindGameFolders(const std::string& programDirectory) {
    // Starts as the portable layout: data in the program's folder, player's files in its "data".
    TGameFolders folders{programDirectory, std::string()};
    if (HoldsGameData(programDirectory)) {
        // The installer's marker only counts when the program's folder holds the data itself.
        if (MarkedInstalled(programDirectory)) folders.Player = PlayerDataDirectory();
        return folders;
    }
    // Reached when the program's folder lacks the data. If the installed folder lacks it too,
    // folders keeps the program's folder with an empty Player.
    const std::string installed = InstalledDataDirectory(programDirectory);
    // Without a folder of the player's (no home), the player's files are looked for beside the
    // installed data, where writing them fails and the player is told.
    if (HoldsGameData(installed)) folders = {installed, PlayerDataDirectory()};
    return folders;
}

const std::string& GameDirectory() { return Stored().Game; }

// Clearing Player puts the player's files back in the new game folder's "data".
void SetGameDirectory(const std::string& directory) { Stored() = {directory, std::string()}; }

const std::string& PlayerDirectory() { return Stored().Player; }

// Only the player's folder changes; the game folder stays as found or set.
void SetPlayerDirectory(const std::string& directory) { Stored().Player = directory; }
