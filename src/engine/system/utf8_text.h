// The game's texts are 8-bit Windows-1252; the window system wants UTF-8 for the window's
// caption and for message boxes.
#pragma once

#include <string>
#include <string_view>

std::string Utf8FromWindows1252(std::string_view text);
