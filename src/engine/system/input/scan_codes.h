// The game's key codes: PC scan codes of set 1, extended keys (E0 prefix) + 128.
#pragma once

#include <SDL_scancode.h>

#include "engine/key_codes.h"

// The PC scan code of an SDL key, 0 for keys the PC keyboard has no code for.
int PcScanCode(SDL_Scancode key);
