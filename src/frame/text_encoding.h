// The game's texts are 8-bit strings in Windows-1252: the font covers it, the files store it,
// the score server receives it. This is the one place that knows that.
#pragma once

// The capitals of the three letter rows of the keyboard, by scan code: 16..27, 30..40, 44..52.
// The lower case of each is its code + 32.
inline constexpr char UpperRowLetters[12] = {'Q', 'W', 'E', 'R', 'T',    'Y',
                                             'U', 'I', 'O', 'P', '\xC5', '\xDC'};
inline constexpr char MiddleRowLetters[11] = {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', '\xD6', '\xC4'};
inline constexpr char LowerRowLetters[9] = {'Z', 'X', 'C', 'V', 'B', 'N', 'M', '\xC6', '\xD8'};
