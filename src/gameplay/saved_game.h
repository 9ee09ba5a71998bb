// A running game turned into the saved-game records before a restart, checked when read back,
// and rebuilt from them in the new instance.
#pragma once

#include <cstdint>
#include <string>

#include "storage/saved_game.h"

class TGame;

// The records of game: eggs in chain order, hens of slots 1..10 in ascending order (empty
// slots skipped), each egg's screen place from its sprite.
TSavedGame CaptureGame(const TGame& game, int32_t newRecordRank);

// False, with the field and value in why, when saved holds a value no running game has: such
// files did not come from this game and are not resumed. Records the restore skips on its own
// (an egg colour outside 1..9, hens beyond the tenth, a hen's egg outside the chain) are sound.
bool SavedGameIsSound(const TSavedGame& saved, std::string& why);

// Puts the saved game into game, which must be the program's Game, loaded, with an empty
// chain and no hens: the game's values, the chain, the hens and a freshly loaded missile.
// Eggs on the track and hens are shown where they were, so the resumed game looks as it was
// left; the play state, the play field, the walls and the pipe are the caller's to restore.
// NewRecordRank stays in saved.Game for the caller.
void RestoreGame(TGame& game, const TSavedGame& saved);
