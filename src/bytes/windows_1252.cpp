// Windows-1252 to UTF-8: Latin-1 outside 0x80..0x9F, its own table for those.
#include "bytes/windows_1252.h"

#include <array>
#include <cstdint>

namespace {

constexpr char32_t Replacement = 0xFFFD;

// The table is indexed by byte - 0x80.
constexpr std::array<char32_t, 32> From80To9F = {
    0x20AC,      Replacement, 0x201A, 0x0192, 0x201E, 0x2026,      0x2020, 0x2021,       // 80..87
    0x02C6,      0x2030,      0x0160, 0x2039, 0x0152, Replacement, 0x017D, Replacement,  // 88..8F
    Replacement, 0x2018,      0x2019, 0x201C, 0x201D, 0x2022,      0x2013, 0x2014,       // 90..97
    0x02DC,      0x2122,      0x0161, 0x203A, 0x0153, Replacement, 0x017E, 0x0178,       // 98..9F
};

// Every code here is below U+10000, so three bytes at most.
void AppendUtf8(std::string& out, char32_t code) {
    // For example, U+00E9 becomes C3 A9, and U+FFFD becomes EF BF BD.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string Utf8FromWindows1252(std::string_view text, TControlBytes controls) {
    std::string out;
    // Each input byte yields at most three bytes, so this reservation is only a hint.
    out.reserve(text.size() * 2);
    for (char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        // Outside 0x80..0x9F the byte value is its own code point. For example, 0xE9 gives U+00E9,
        // written as two bytes.
        char32_t code = byte;
        if (byte < 0x20 || byte == 0x7F) {
            // With Keep, a control byte passes through as the same single byte.
            if (controls == TControlBytes::Replace) code = Replacement;
        } else if (byte >= 0x80 && byte <= 0x9F) {
            code = From80To9F[byte - 0x80];
        }
        AppendUtf8(out, code);
    }
    return out;
}
