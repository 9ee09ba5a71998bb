// The game's 8-bit names, read as Windows-1252, turned into UTF-8 for the web page.
#pragma once

#include <string>
#include <string_view>

// Control characters and the five codes Windows-1252 leaves unassigned become U+FFFD.
std::string Windows1252ToUtf8(std::string_view text);
