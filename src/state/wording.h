// The game's own wording, in one place. All of it is plain ASCII, which is the same in the
// game's 8-bit encoding.
#pragma once

inline constexpr const char* PauseText = "PAUSE";
inline constexpr const char* LevelWord = "LEVEL";
inline constexpr const char* TwoLivesLeftText = "2 LIVES LEFT";
inline constexpr const char* OneLifeLeftText = "LAST LIFE!";
