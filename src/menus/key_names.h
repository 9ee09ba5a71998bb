// The key-name table: the short name of an engine key code, and the letters of the three letter
// rows of the keyboard in the game's 8-bit encoding, which the name entry types.
#pragma once

#include <string>

// The table's text for a key code; empty for a code without a name.
std::string KeyName(int code);

// The capital letter of a letter key (codes 16..27, 30..40, 44..52), 0 for any other code. In
// the game's encoding a capital's lower case is its code + 32.
char KeyLetter(int code);
