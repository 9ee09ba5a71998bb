// Where the game finds its data and keeps the player's files: the portable game folder (the
// program beside "data", "sound" and "wdata", the player's files in its "data"), or the game as
// installed: on Linux the program in <prefix>/lib/coopward and the data in
// <prefix>/share/games/coopward; on Windows the program beside its data as in the portable
// folder, marked as installed by the installer's "installed.txt" beside it. Installed, the
// player's files are kept in the player's own data folder.
#pragma once

#include <string>

struct TGameFolders {
    std::string Game;    // the game data's folder
    std::string Player;  // the player's files' folder; empty: the "data" of the game folder
};

// The folder holds the game data (its "data\sprite.x", in any letter case).
bool HoldsGameData(const std::string& folder);

// The file the Windows installer puts beside the program; the portable game folder has none.
inline constexpr const char* InstalledMarkerName = "installed.txt";

// The program's folder holds the installer's marker.
bool MarkedInstalled(const std::string& programDirectory);

// The installed game data's folder for a program in programDirectory; it may not exist.
std::string InstalledDataDirectory(const std::string& programDirectory);

// The installed game's folder of the player's files: "coopward" in xdgDataHome when that is an
// absolute path, else in home's ".local/share" (on Windows: "Coopward" in appData). Empty when
// no folder can be named.
std::string PlayerDataDirectory(const char* xdgDataHome, const char* home);

// The folders of a program in programDirectory. The program's own folder when it holds the game
// data, or when no installed data is found beside it either (a folder without data stays the
// portable game folder, as it always was); the installed layout otherwise, with the player's
// folder from this process's environment. A program folder with its data and the installer's
// marker is installed too: the data there, the player's files in the player's folder.
TGameFolders FindGameFolders(const std::string& programDirectory);

// The installed game's folder of the player's files, from this process's environment.
std::string PlayerDataDirectory();

// The folder of the player's files now in use; empty while they are kept in the game folder.
// Tests set another (SetGameDirectory in game_path.h sets it back to empty).
const std::string& PlayerDirectory();
void SetPlayerDirectory(const std::string& directory);
