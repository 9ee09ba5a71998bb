// The shared steps of the game flow: starting a game, the level caption, the events of a frame
// of play, going back to the menus, and the end of a game.
#pragma once

void StartGame();
// The coming level's caption, until Timer5 (LevelCaptionAndLostLifeTimer) sets the level up.
void EnterLevelIntro();
// Turns what the game reported in this frame into the game state, the timers, the pictures
// and the sounds.
void HandleGameEvents();
void ReturnToMenuScene();
// Ends a game: the name entry for a score that enters the table, else back to the menus.
void CheckNewRecord();

// Gives the cursor sprite a picture: "data\cursor.png" or "data\curshoot.png".
void SetCursorPicture(const char* picture);
// A new scene has new textures: the cursor's pictures are made again when next asked for.
void ForgetCursorPictures();

// Writes the restart record for the next instance; false (the player told) when it failed.
bool WriteRestartRecord(bool startVisible, bool openMoreGames, bool openOnlineTable);
