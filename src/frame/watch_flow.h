// Watching a recorded game: an entry of the high-score table, the main menu's demo, or a file the
// player opened. The recording plays through the game itself, from the main menu, with the
// settings it was played with (but the player's own sound and music). It ends at its end, at a
// key, click or button of the player's, or at a window event, and the program goes back to where
// the watching began.
#pragma once

#include <string>

#include "bytes/byte_codec.h"

enum class TWatchEnd { Records, MainMenu };

// Starts watching the recording in bytes; false, and the player told why, when it cannot be
// played.
// quiet: a recording that cannot be played is passed over without a word (the demo).
bool WatchRecording(const TBytes& bytes, TWatchEnd back, bool quiet = false);
// The recording of the table's entry at rank, if it has one.
void WatchEntry(int rank);
bool Watching();

// At each tick's beginning: ends the watching when it is over, and on the main menu starts the
// demo after 30 s without input while the window is active.
void KeepWatching(bool windowActive);

// A recording the player opened (the program's first argument, as a file manager or the score
// page's download gives it): watched once the main menu is up, back to the main menu after.
void WatchWhenReady(const std::string& path);

// The demo's recording in the game folder.
inline constexpr const char* DemoRecordingName = "data\\demo.cwrp";
inline constexpr double DemoAfterSeconds = 30;
