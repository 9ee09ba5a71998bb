// The player's own files (settings, high scores, the restart record, the saved game), named as
// the game names them ("data\settings.dat"), in the folder where this game keeps them.
#pragma once

#include <string>
#include <string_view>

// The path of one of the player's files. In the portable game folder: inside it, as
// ResolveGamePath finds it. Installed: the file's own name in the player's folder, which is
// made (with the folders above it) the first time it is asked for.
std::string ResolvePlayerPath(std::string_view name);

// Why the player's folder is not there, when making it failed the last time a path in it was
// asked for: the folder's path and the system's reason. Empty when it is there (or the files are
// kept in the game folder).
std::string PlayerFolderProblem();

// A path of the player's files as the player is told it: from the game folder when it lies
// there ("data/settings.dat"), else in full.
std::string ShownPlayerPath(const std::string& path);
