// The letter rows carry the keyboard's extra letters as Latin-1 capitals (the font's encoding).
#include "menus/key_names.h"

namespace {

// The index is code - 16, so code 16 gives Q and code 27 gives the last entry of the row.
constexpr char UpperRow[] = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', '\xC5', '\xDC'};  // 16..27
constexpr char MiddleRow[] = {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', '\xD6', '\xC4'};      // 30..40
constexpr char LowerRow[] = {'Z', 'X', 'C', 'V', 'B', 'N', 'M', '\xC6', '\xD8'};                 // 44..52

}  // namespace

// Returns 0 for any code outside the three letter rows, which lets KeyName go on to its other
// cases.
char KeyLetter(int code) {
    if (code >= 16 && code <= 27) return UpperRow[code - 16];
    if (code >= 30 && code <= 40) return MiddleRow[code - 30];
    if (code >= 44 && code <= 52) return LowerRow[code - 44];
    return 0;
}

std::string KeyName(int code) {
    if (const char letter = KeyLetter(code)) return std::string(1, letter);
    if (code == 1) return "ESCAPE";
    // Codes 2..10 are the digits 1..9: code 5 gives '1' + 3, which is '4'.
    if (code >= 2 && code <= 10) return std::string(1, static_cast<char>('1' + code - 2));
    if (code == 11) return "0";
    if (code == 12) return "-";
    if (code == 13) return "=";
    if (code == 14) return "BACKSPACE";
    if (code == 15) return "TAB";
    // Codes 59..68 are F1..F10: code 59 gives 59 - 58 = 1, that is F1.
    if (code >= 59 && code <= 68) return "F" + std::to_string(code - 58);
    if (code == 87) return "F11";
    if (code == 88) return "F12";
    // Any code without a name gives an empty string.
    return "";
}
