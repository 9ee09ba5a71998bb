// The one Windows-1252 to UTF-8 converter: every code of 0x80..0x9F against the characters
// themselves, the undefined codes, Latin-1, and the two ways with control codes.
#include "bytes/windows_1252.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {
const std::string Replacement = "\xEF\xBF\xBD";  // U+FFFD
}

TEST(Windows1252, EachCodeFrom80To9FIsItsCharacterOrTheReplacement) {
    const std::string expected[32] = {
        "€", Replacement, "‚",         "ƒ", "„",         "…",         "†", "‡",         "ˆ", "‰", "Š",
        "‹", "Œ",         Replacement, "Ž", Replacement, Replacement, "‘", "’",         "“", "”", "•",
        "–", "—",         "˜",         "™", "š",         "›",         "œ", Replacement, "ž", "Ÿ",
    };
    for (int code = 0x80; code <= 0x9F; ++code) {
        const std::string byte(1, static_cast<char>(code));
        EXPECT_EQ(Utf8FromWindows1252(byte), expected[code - 0x80]) << std::hex << code;
        EXPECT_EQ(Utf8FromWindows1252(byte, TControlBytes::Replace), expected[code - 0x80])
            << std::hex << code;
    }
}

TEST(Windows1252, ConvertsTextsAndTreatsControlCodesAsAsked) {
    struct Case {
        std::string text;
        TControlBytes controls;
        std::string utf8;
    };
    const Case cases[] = {
        {"", TControlBytes::Keep, ""},
        {"", TControlBytes::Replace, ""},
        {" Hen 7? ~", TControlBytes::Keep, " Hen 7? ~"},
        {"Hen 7", TControlBytes::Replace, "Hen 7"},
        {"\xA0\xA9\xC5\xE9\xFC\xDF\xFF", TControlBytes::Keep, "\u00A0©Åéüßÿ"},
        {"Hen \x93\xE9\x94 \x80"
         "5",
         TControlBytes::Replace, "Hen “é” €5"},
        // The undefined codes, among letters and side by side.
        {"a\x81"
         "b\x8D\x8F\x90\x9D"
         "c",
         TControlBytes::Keep,
         "a" + Replacement + "b" + Replacement + Replacement + Replacement + Replacement + "c"},
        // A message box's lines stay lines; a web page gets no control codes at all.
        {"one\r\ntwo\tthree\x01\x1F\x7F", TControlBytes::Keep, "one\r\ntwo\tthree\x01\x1F\x7F"},
        {"\x00\x01\n\x1F\x7F"s, TControlBytes::Keep, "\x00\x01\n\x1F\x7F"s},
        {"\x00\x01\n\x1F\x7F"s, TControlBytes::Replace,
         Replacement + Replacement + Replacement + Replacement + Replacement},
        {"\x81\x01\x7F", TControlBytes::Replace, Replacement + Replacement + Replacement},
        {"A\t"
         "B",
         TControlBytes::Replace, "A" + Replacement + "B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8FromWindows1252(c.text, c.controls), c.utf8)
            << "\"" << c.text << "\" " << (c.controls == TControlBytes::Keep ? "keep" : "replace");
    }
}
