// The key-name table: names by code, the letter rows, and the codes without a name.
#include "menus/key_names.h"

#include <gtest/gtest.h>

TEST(KeyNames, EachCodeHasItsName) {
    struct Case {
        int code;
        const char* name;
    };
    const Case cases[] = {{1, "ESCAPE"}, {2, "1"},          {10, "9"},   {11, "0"},    {12, "-"},
                          {13, "="},     {14, "BACKSPACE"}, {15, "TAB"}, {16, "Q"},    {25, "P"},
                          {26, "\xC5"},  {27, "\xDC"},      {30, "A"},   {38, "L"},    {39, "\xD6"},
                          {40, "\xC4"},  {44, "Z"},         {50, "M"},   {51, "\xC6"}, {52, "\xD8"},
                          {59, "F1"},    {68, "F10"},       {87, "F11"}, {88, "F12"}};
    for (const Case& c : cases) EXPECT_EQ(KeyName(c.code), c.name) << c.code;
    for (int code : {0, 28, 29, 41, 42, 43, 53, 54, 55, 56, 57, 58, 69, 86, 89, 157, 200, 255})
        EXPECT_EQ(KeyName(code), "") << code;
}

TEST(KeyNames, OnlyTheThirtyTwoLetterKeysHaveLetters) {
    int letters = 0;
    for (int code = 0; code < 256; code++) {
        const char letter = KeyLetter(code);
        if (letter == 0) continue;
        letters++;
        // The lower case of each is its code + 32: a letter of the font's Latin-1 range.
        const auto lower = static_cast<unsigned char>(static_cast<unsigned char>(letter) + 32);
        EXPECT_TRUE((lower >= 'a' && lower <= 'z') || lower >= 0xE0) << code;
    }
    EXPECT_EQ(letters, 32);
}
