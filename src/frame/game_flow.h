// The shared steps of the game flow: starting a game, going back to the menus, and the end of
// a game.
#pragma once

#include <cstdint>

void StartGame();
void ReturnToMenuScene();
// Ends a game: the name entry for a score that enters the table, else back to the menus.
void CheckNewRecord();

// Holds the game's clocks while play is held: nothing timed from them advances or catches up.
void HoldGameClocks();

// Gives the cursor sprite a picture: "data\cursor.png" or "data\curshoot.png".
void SetCursorPicture(const char* picture);

// Writes the restart record for the next instance; false (the player told) when it failed.
bool WriteRestartRecord(bool startVisible, bool openMoreGames, bool openOnlineTable);
