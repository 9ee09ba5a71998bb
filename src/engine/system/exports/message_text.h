// Message box texts wrapped to lines a window system can show: its message boxes do not wrap,
// and a long line runs past the screen's edge.
#pragma once

#include <string>
#include <string_view>

// The lines of text, each broken at spaces into lines of at most width characters (a longer
// word is cut); the text's own line breaks stay.
std::string WrapMessage(std::string_view text, size_t width = 60);
