// The game's key codes: PC scan codes of set 1, extended keys (E0 prefix) + 128.
#pragma once

#include <SDL_scancode.h>

inline constexpr int KeyCodeCount = 256;
inline constexpr int KeyEscape = 1;

// The PC scan code of an SDL key, 0 for keys the PC keyboard has no code for.
int PcScanCode(SDL_Scancode key);
