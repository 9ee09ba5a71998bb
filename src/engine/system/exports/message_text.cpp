// Greedy wrapping, one 8-bit character a column.
#include "engine/system/exports/message_text.h"

std::string WrapMessage(std::string_view text, size_t width) {
    // With width zero every piece would be zero characters long and the loop would never advance,
    // so the text comes back unchanged.
    if (width == 0) return std::string(text);
    std::string result;
    size_t start = 0;
    // The comparison uses <= so that an empty text, or the empty line after a final line break,
    // still takes one pass. Start only passes the size after the last line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        std::string wrapped;
        size_t column = 0;
        size_t at = 0;
        while (at < line.size()) {
            // Runs of spaces give empty words, which the inner loop skips, so spaces collapse to
            // one and leading spaces vanish.
            const size_t space = line.find(' ', at);
            std::string_view word =
                line.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
            at = space == std::string_view::npos ? line.size() : space + 1;
            while (!word.empty()) {
                // With width 10, "hello" then "world" gives 5 + 1 + 5 = 11, so "world" starts a
                // new line.
                if (column > 0 && column + 1 + word.size() > width) {
                    wrapped += '\n';
                    column = 0;
                }
                if (column > 0) {
                    wrapped += ' ';
                    column++;
                }
                // A word longer than the room left is cut. With width 4, "abcdefghij" becomes
                // "abcd", "efgh" and "ij" on three lines.
                const size_t piece = word.size() <= width - column ? word.size() : width - column;
                wrapped.append(word.substr(0, piece));
                column += piece;
                word.remove_prefix(piece);
                if (!word.empty()) {
                    wrapped += '\n';
                    column = 0;
                }
            }
        }
        result += wrapped;
        if (end < text.size()) result += '\n';
        start = end + 1;
    }
    return result;
}
