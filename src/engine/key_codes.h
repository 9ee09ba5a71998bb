// The engine's key codes: PC scan codes of set 1, extended keys (E0 prefix) + 128. These are
// the keys the game itself asks for by name.
#pragma once

inline constexpr int KeyCodeCount = 256;

inline constexpr int KeyEscape = 1;
inline constexpr int KeyBackspace = 14;
inline constexpr int KeyTab = 15;
inline constexpr int KeyP = 25;
inline constexpr int KeyEnter = 28;
inline constexpr int KeyLeftCtrl = 29;
inline constexpr int KeyA = 30;
inline constexpr int KeyD = 32;
inline constexpr int KeyLeftShift = 42;
inline constexpr int KeyRightShift = 54;
inline constexpr int KeyLeftAlt = 56;
inline constexpr int KeySpace = 57;
inline constexpr int KeyF12 = 88;
inline constexpr int KeyRightCtrl = 128 + 29;
inline constexpr int KeyRightAlt = 128 + 56;
inline constexpr int KeyPause = 128 + 69;
inline constexpr int KeyUp = 128 + 72;
inline constexpr int KeyLeft = 128 + 75;
inline constexpr int KeyRight = 128 + 77;
inline constexpr int KeyDown = 128 + 80;
