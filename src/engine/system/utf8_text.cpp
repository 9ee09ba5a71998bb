// Windows-1252 is Latin-1 except for 0x80..0x9F, which hold typographic marks and a few letters.
#include "engine/system/utf8_text.h"

#include <cstdint>

namespace {

// Unicode of 0x80..0x9F; 0 where the code page leaves the code undefined.
constexpr uint16_t High1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void Append(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string Utf8FromWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        uint32_t code = static_cast<unsigned char>(c);
        if (code >= 0x80 && code < 0xA0) code = High1252[code - 0x80] ? High1252[code - 0x80] : '?';
        Append(out, code);
    }
    return out;
}
