// A game in progress across a restart: written before the program starts again, read back
// when the scene is built.
#pragma once

// Writes the running game; false (the player told) when it could not be written.
bool SaveGame();

// Reads the saved game into the game object. A saved game that is missing, cut short or holds
// values the game could not have written is kept aside as ".bad", the player is told, and
// false comes back: the program then starts on the main menu.
bool LoadSavedGame();
