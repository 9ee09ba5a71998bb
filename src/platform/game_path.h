// Finds the game's files, named as the game names them ("data\Sprite.x", "sound\shoot.WAV"),
// inside the game folder, matching each component without regard to case.
#pragma once

#include <string>
#include <string_view>

// The folder of the game data: the folder of the running program when it holds the data (the
// portable game folder), else the installed data folder beside it (game_folders.h); a test may
// set another. Setting it also keeps the player's files in its "data" again.
const std::string& GameDirectory();
void SetGameDirectory(const std::string& directory);

// The absolute path of a game file. Backslashes and slashes both separate components; each
// component matches an existing entry of any letter case (an exact match first). Components
// that match nothing are kept as written, so the result names where the file would be made.
std::string ResolveGamePath(std::string_view name);

// The same inside another folder.
std::string ResolvePathIn(const std::string& folder, std::string_view name);
