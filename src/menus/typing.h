// Typing into a short text of the game's 8-bit encoding, as the name entry and the options do:
// one key a frame, the lowest key code clicked.
#pragma once

#include <cstddef>
#include <string>

// The lowest key code from 1 to 255 clicked in this frame, 0 when none.
int TypedKey();

// A letter key appends its letter (the capital while Shift is held, else its lower case) while
// text is shorter than capacity; Backspace removes the last character. True when key was one
// of those, whether or not the text changed.
bool TypeInto(std::string& text, int key, size_t capacity);
