// The options screen alone: its rows as printed, the boss key's text and the keys it takes, the
// rows' and words' mouse areas.
#include "menus/opt_menu.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "fake_engine.h"
#include "state/program_state.h"

namespace {

class OptionsScreen : public ::testing::Test {
protected:
    // Every test starts on the plain options screen, with both the live and the edited settings
    // reset to defaults and the menu loaded.
    void SetUp() override {
        fake = &InstallFakeEngine();
        Settings = TSettings();
        EditedSettings = TSettings();
        GameState = gsOptions;
        menu.Load();
    }
    // Matching the y as well as the text is needed because words such as ON and OFF are printed on
    // more than one row; the y is compared exactly.
    const FakePrint* Find(const std::string& text, float y) const {
        for (const FakePrint& print : fake->prints) {
            if (print.text == text && print.location.y == y) return &print;
        }
        return nullptr;
    }
    void Draw() {
        // Clearing first lets Find see only the texts of this Draw.
        fake->prints.clear();
        menu.Draw(GameState);
    }
    // One frame in which key is clicked while the modifiers are held.
    void Capture(int key, std::initializer_list<int> held = {}) {
        // The modifiers are held before the frame begins so CaptureBossKey sees them, and they are
        // cleared afterwards so they do not leak into the next capture.
        for (int modifier : held) fake->keysDown.insert(modifier);
        fake->PressKey(key);
        fake->BeginFrame();
        // A key is taken only when CaptureBossKey returns a request; copying that request into
        // GameState stands in for the frame loop.
        if (const TStateRequest next = menu.CaptureBossKey()) GameState = *next;  // as the frame does
        fake->EndFrame();
        fake->keysDown.clear();
    }

    FakeEngine* fake = nullptr;
    TOptMenu menu;
};

}  // namespace

TEST_F(OptionsScreen, RowsArePrintedWithTheChosenValueWhite) {
    // Full screen, sound on and music off should make FULL, the ON at 2.5 and the OFF at 0.5
    // white, while labels such as "/" and SOUND stay black.
    EditedSettings.Windowed = false;
    EditedSettings.SoundOn = true;
    EditedSettings.MusicOn = false;
    menu.Item = orSound;
    Draw();
    struct Word {
        const char* text;
        float x, y;
        bool white;
    };
    const Word words[] = {
        {"WIN", -0.2f, 4.5f, false}, {"FULL", 4.3f, 4.5f, true},    {"ON", -0.2f, 2.5f, true},
        {"OFF", 4.3f, 2.5f, false},  {"ON", -0.2f, 0.5f, false},    {"OFF", 4.3f, 0.5f, true},
        {"/", 2.8f, 4.5f, false},    {"SOUND", -5.7f, 2.5f, false}, {"APPLY", -4, -5.5f, false},
        {"CANCEL", -4, -7, false},
    };
    for (const Word& word : words) {
        const FakePrint* print = Find(word.text, word.y);
        ASSERT_NE(print, nullptr) << word.text << " at " << word.y;
        EXPECT_FLOAT_EQ(print->location.x, word.x) << word.text;
        EXPECT_FLOAT_EQ(print->color[0], word.white ? 1 : 0) << word.text << " at " << word.y;
    }
    // Value words are printed smaller, at scale 0.4 with spacing 0.05.
    EXPECT_FLOAT_EQ(Find("FULL", 4.5f)->scale.x, 0.4f);
    EXPECT_FLOAT_EQ(Find("FULL", 4.5f)->spacing, 0.05f);
    // The marker under the highlighted row only.
    EXPECT_NE(Find("____________________", 2.5f), nullptr);
    EXPECT_EQ(Find("____________________", 4.5f), nullptr);
}

TEST_F(OptionsScreen, TheAdditionalTextBlinksAndTheBossKeyWaits) {
    EditedSettings.AddText = "Oslo";
    menu.Item = orAddText;
    GameState = gsOptionsEditName;
    std::vector<std::string> texts;
    for (int frame = 0; frame < 3; frame++) {
        Draw();
        for (const FakePrint& print : fake->prints) {
            // rfind from position 0 tests whether the text starts with "TOWN".
            if (print.location.y == -1.4f && print.text.rfind("TOWN", 0) == 0) texts.push_back(print.text);
        }
        fake->Advance(0.51);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"TOWN: Oslo", "TOWN: OsloI", "TOWN: Oslo"}));

    // Code 63 with Alt and Ctrl must print as F5+ALT+CTRL at x 2, white because its row is
    // highlighted; in the waiting state "..." replaces it.
    EditedSettings.BossKey = 63;
    EditedSettings.BossAlt = true;
    EditedSettings.BossCtrl = true;
    GameState = gsOptions;
    menu.Item = orBossKey;
    Draw();
    const FakePrint* key = Find("F5+ALT+CTRL", -3.2f);
    ASSERT_NE(key, nullptr);
    EXPECT_FLOAT_EQ(key->location.x, 2);
    EXPECT_FLOAT_EQ(key->scale.x, 0.4f);
    EXPECT_FLOAT_EQ(key->color[0], 1);
    GameState = gsOptionsWaitKey;
    Draw();
    EXPECT_NE(Find("...", -3.2f), nullptr);
    EXPECT_EQ(Find("F5+ALT+CTRL", -3.2f), nullptr);
}

TEST_F(OptionsScreen, TheBossKeysTextIsItsNameAndModifiers) {
    // The key's name comes first, then +SHIFT, +ALT and +CTRL in that fixed order for each
    // modifier set; a key without a name leaves only the modifiers.
    TSettings settings;
    settings.BossKey = 28;  // Enter has no name
    settings.BossShift = true;
    settings.BossCtrl = true;
    EXPECT_EQ(BossKeyText(settings), "+SHIFT+CTRL");
    settings.BossKey = 30;
    settings.BossAlt = true;
    EXPECT_EQ(BossKeyText(settings), "A+SHIFT+ALT+CTRL");
    settings.BossKey = 88;
    settings.BossShift = settings.BossAlt = settings.BossCtrl = false;
    EXPECT_EQ(BossKeyText(settings), "F12");
}

TEST_F(OptionsScreen, RowsWrapBothWays) {
    struct Move {
        uint8_t from;
        bool up;
        uint8_t to;
    };
    // Display up wraps to Cancel and Cancel down wraps to Display; the other two moves check
    // ordinary steps to the next row.
    for (const Move& move : {Move{orDisplay, true, orCancel}, Move{orCancel, false, orDisplay},
                             Move{orSound, true, orDisplay}, Move{orApply, false, orCancel}}) {
        menu.Item = move.from;
        menu.MoveHover(move.up);
        EXPECT_EQ(menu.Item, move.to) << int(move.from) << (move.up ? " up" : " down");
    }
}

TEST_F(OptionsScreen, OnlyNamedKeysAreTakenWithTheModifiersHeld) {
    for (int code = 1; code < 256; code++) {
        // Only these codes are taken: they set BossKey and return to gsOptions, while any other
        // code leaves BossKey 0 and the state waiting.
        const bool accepted = (code >= 2 && code <= 27) || (code >= 30 && code <= 38) ||
                              (code >= 44 && code <= 50) || (code >= 59 && code <= 68) || code == 87 ||
                              code == 88;
        EditedSettings.BossKey = 0;
        GameState = gsOptionsWaitKey;
        // Enter, Up and Down are skipped because they end the wait; BossKey and the state are
        // reset above on each pass.
        if (code == KeyEnter || code == KeyUp || code == KeyDown) continue;  // these end the wait
        Capture(code);
        EXPECT_EQ(EditedSettings.BossKey, accepted ? code : 0) << code;
        EXPECT_EQ(GameState, accepted ? gsOptions : gsOptionsWaitKey) << code;
    }
    GameState = gsOptionsWaitKey;
    // With right Alt and left Ctrl held, Alt and Ctrl are recorded and Shift stays off.
    Capture(33, {KeyRightAlt, KeyLeftCtrl});
    EXPECT_EQ(EditedSettings.BossKey, 33);
    EXPECT_FALSE(EditedSettings.BossShift);
    EXPECT_TRUE(EditedSettings.BossAlt);
    EXPECT_TRUE(EditedSettings.BossCtrl);
    // Two keys in a frame: the lower code.
    GameState = gsOptionsWaitKey;
    // Code 60 is pressed in the same frame as 59, so the lower code must win.
    fake->PressKey(60);
    Capture(59);
    EXPECT_EQ(EditedSettings.BossKey, 59);
}

TEST_F(OptionsScreen, RowsAndWordsHaveStrictAreas) {
    struct RowCase {
        double x, y;
        int row;
    };
    // Rows 1 to 5 answer strictly inside x -6..5 and strictly within 0.5 of y 4.5, 2.5, 0.5, -1.3
    // and -3; Apply (6) and Cancel (7), at -5.5 and -7, take x strictly inside -4.5..1, and the
    // line between them at -6.5 gives 0.
    const RowCase rows[] = {{0, 4.5, 1},   {-5.99, 4.01, 1},  {4.99, 4.99, 1},  {-6, 4.5, 0}, {0, 5, 0},
                            {0, 2.5, 2},   {0, 0.5, 3},       {0, -1.3, 4},     {0, -3, 5},   {0, -3.5, 0},
                            {-2, -5.5, 6}, {-4.49, -5.01, 6}, {0.99, -5.99, 6}, {1, -5.5, 0}, {-2, -7, 7},
                            {-2, -6.5, 0}, {0, 1.5, 0}};
    for (const RowCase& c : rows) EXPECT_EQ(TOptMenu::RowAt(c.x, c.y), c.row) << c.x << "," << c.y;

    struct ClickCase {
        double x, y;
        TOptionsClick click;
    };
    // Each value word has its own area with gaps between them; e.g. Windowed takes x 1.4 but not
    // 1.5, and SoundOff takes 5.9 but not 6.1. On the town row, x 6.4 edits the text but x -0.6
    // gives None.
    const ClickCase clicks[] = {
        {0, 4.5, TOptionsClick::Windowed},       {1.4, 4.5, TOptionsClick::Windowed},
        {1.5, 4.5, TOptionsClick::None},         {4.1, 4.5, TOptionsClick::FullScreen},
        {6.4, 4.5, TOptionsClick::FullScreen},   {6.5, 4.5, TOptionsClick::None},
        {0.9, 2.5, TOptionsClick::SoundOn},      {1.2, 2.5, TOptionsClick::None},
        {5.9, 2.5, TOptionsClick::SoundOff},     {6.1, 2.5, TOptionsClick::None},
        {0, 0.5, TOptionsClick::MusicOn},        {5, 0.5, TOptionsClick::MusicOff},
        {6.4, -1.3, TOptionsClick::EditAddText}, {-0.6, -1.3, TOptionsClick::None},
        {0, -3, TOptionsClick::WaitForKey},      {-2, -5.5, TOptionsClick::Apply},
        {-2, -7, TOptionsClick::Cancel},         {-2, -6.25, TOptionsClick::None},
    };
    for (const ClickCase& c : clicks) EXPECT_EQ(OptionsClickAt(c.x, c.y), c.click) << c.x << "," << c.y;
}
