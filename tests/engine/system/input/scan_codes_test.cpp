// The key codes the game tests: PC set-1 scan codes, extended keys + 128.
#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include <map>

#include "engine/system/input/scan_codes.h"

namespace {

// Checks each SDL key against the code the game expects. Extended keys are their base code plus
// 128, so Up is 72 + 128 = 200, right Ctrl is 29 + 128 = 157 and Pause is 69 + 128 = 197.
TEST(ScanCodes, KeysTheGameUses) {
    const struct {
        SDL_Scancode key;
        int code;
    } cases[] = {
        // clang-format off
        {SDL_SCANCODE_ESCAPE, 1},      {SDL_SCANCODE_RETURN, 28},    {SDL_SCANCODE_BACKSPACE, 14},
        {SDL_SCANCODE_SPACE, 57},      {SDL_SCANCODE_P, 25},         {SDL_SCANCODE_PAUSE, 197},
        {SDL_SCANCODE_LCTRL, 29},      {SDL_SCANCODE_RCTRL, 157},    {SDL_SCANCODE_LSHIFT, 42},
        {SDL_SCANCODE_RSHIFT, 54},     {SDL_SCANCODE_LALT, 56},      {SDL_SCANCODE_RALT, 184},
        {SDL_SCANCODE_UP, 200},        {SDL_SCANCODE_DOWN, 208},     {SDL_SCANCODE_LEFT, 203},
        {SDL_SCANCODE_RIGHT, 205},     {SDL_SCANCODE_F1, 59},        {SDL_SCANCODE_F10, 68},
        {SDL_SCANCODE_F11, 87},        {SDL_SCANCODE_F12, 88},       {SDL_SCANCODE_1, 2},
        {SDL_SCANCODE_0, 11},          {SDL_SCANCODE_Q, 16},         {SDL_SCANCODE_LEFTBRACKET, 26},
        {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_A, 30},       {SDL_SCANCODE_SEMICOLON, 39},
        {SDL_SCANCODE_APOSTROPHE, 40}, {SDL_SCANCODE_Z, 44},         {SDL_SCANCODE_M, 50},
        {SDL_SCANCODE_COMMA, 51},      {SDL_SCANCODE_PERIOD, 52},    {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_DELETE, 211},    {SDL_SCANCODE_HOME, 199},     {SDL_SCANCODE_END, 207},
        // clang-format on
    };
    // The failure message names the key through SDL_GetScancodeName, not its number.
    for (const auto& entry : cases) {
        EXPECT_EQ(PcScanCode(entry.key), entry.code) << SDL_GetScancodeName(entry.key);
    }
}

TEST(ScanCodes, LetterRowsAreContiguousAndNoTwoKeysShareACode) {
    // Rows are sized for the longest row, 12. The unused tail entries of the shorter rows are
    // never read, because the lengths below bound the loop.
    const SDL_Scancode rows[][12] = {
        {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T, SDL_SCANCODE_Y,
         SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_O, SDL_SCANCODE_P, SDL_SCANCODE_LEFTBRACKET,
         SDL_SCANCODE_RIGHTBRACKET},
        {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_G, SDL_SCANCODE_H,
         SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L, SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_APOSTROPHE},
        {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V, SDL_SCANCODE_B, SDL_SCANCODE_N,
         SDL_SCANCODE_M, SDL_SCANCODE_COMMA, SDL_SCANCODE_PERIOD},
    };
    // The first codes of the rows are Q 16, A 30 and Z 44, and each following key is one higher.
    // For example, P is 16 + 9 = 25 and M is 44 + 6 = 50.
    const int firstCodes[] = {16, 30, 44};
    const int lengths[] = {12, 11, 9};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < lengths[row]; ++i) EXPECT_EQ(PcScanCode(rows[row][i]), firstCodes[row] + i);
    }

    std::map<int, SDL_Scancode> owner;
    // Walks every SDL scancode. A result of 0 means no PC code, and those are skipped. Every other
    // code must fit below KeyCodeCount, and a repeated code shows up as emplace returning inserted
    // == false.
    for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
        const int code = PcScanCode(static_cast<SDL_Scancode>(key));
        if (code == 0) continue;
        EXPECT_LT(code, KeyCodeCount);
        auto [existing, inserted] = owner.emplace(code, static_cast<SDL_Scancode>(key));
        EXPECT_TRUE(inserted) << "code " << code << " given to two keys";
    }
    // Both the unknown scancode and a real key with no set-1 equivalent map to 0.
    EXPECT_EQ(PcScanCode(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(PcScanCode(SDL_SCANCODE_AUDIOPLAY), 0);  // no PC scan code
}

}  // namespace
