// The game's 8-bit texts, read as Windows-1252, turned into UTF-8 for whoever shows them outside
// the game's own font: the window system (the window's caption, message boxes) and the score
// server's page of the best scores.
//
// Windows-1252 is Latin-1 except for 0x80..0x9F, which hold typographic marks and a few letters.
// The five codes it leaves undefined, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, become U+FFFD, the
// replacement character: they stand for no character, and a '?' would pass for one the player
// typed.
#pragma once

#include <string>
#include <string_view>

// What happens to the control codes 0x00..0x1F and 0x7F: kept as they are (a message box's line
// breaks) or replaced by U+FFFD too (a web page, where they have no business).
enum class TControlBytes { Keep, Replace };

std::string Utf8FromWindows1252(std::string_view text, TControlBytes controls = TControlBytes::Keep);
