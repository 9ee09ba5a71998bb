// The help screen: its pictures, paging round both ways with only one page shown, every visit
// starting on page 1, the three words by place and colour, the item wrap and the strict areas.
#include "menus/help_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/engine.h"
#include "fake_engine.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"
#include "state/wording.h"

namespace {

// The page whose sprite is shown, 0 when none, -1 when more than one.
int ShownPage(const FakeEngine& fake, const THelpMenu& menu) {
    // shown starts at 0; the first visible page sets it, and any later visible page sets it to -1,
    // where it then stays.
    int shown = 0;
    for (int page = 1; page <= 6; page++) {
        // Pages is indexed from 0 while page numbers run from 1 to 6.
        if (!fake.Sprite(menu.Pages[page - 1]).shown) continue;
        shown = shown == 0 ? page : -1;
    }
    return shown;
}

}  // namespace

TEST(HelpMenu, LoadMakesTheBoardThenTheSixPagesAllHidden) {
    FakeEngine& fake = InstallFakeEngine();
    THelpMenu menu;
    menu.Load();
    EXPECT_EQ(menu.Item, 1);
    EXPECT_EQ(menu.Page, 1);
    const FakeSprite& board = fake.Sprite(menu.Background);
    // The board is 12 by 12 at the origin with the Records texture, and every sprite starts hidden
    // until Show.
    EXPECT_EQ(board.mesh, SpriteMesh);
    EXPECT_EQ(fake.TextureOf(menu.Background), "data\\Records.png");
    EXPECT_FLOAT_EQ(board.scale.x, 12);
    EXPECT_FLOAT_EQ(board.scale.y, 12);
    EXPECT_FLOAT_EQ(board.location.x, 0);
    EXPECT_FLOAT_EQ(board.location.y, 0);
    EXPECT_FALSE(board.shown);
    for (int page = 1; page <= 6; page++) {
        const int sprite = menu.Pages[page - 1];
        EXPECT_EQ(sprite, menu.Background + page);  // made after the board, in page order
        EXPECT_EQ(fake.TextureOf(sprite), "data\\over" + std::to_string(page) + ".png");
        EXPECT_FLOAT_EQ(fake.Sprite(sprite).scale.x, 8);
        EXPECT_FLOAT_EQ(fake.Sprite(sprite).scale.y, 6);
        EXPECT_FLOAT_EQ(fake.Sprite(sprite).location.x, 0);
        EXPECT_FLOAT_EQ(fake.Sprite(sprite).location.y, 1);
        EXPECT_FALSE(fake.Sprite(sprite).shown);
    }
}

TEST(HelpMenu, PagesTurnRoundBothWaysShowingOnlyTheCurrentPage) {
    FakeEngine& fake = InstallFakeEngine();
    THelpMenu menu;
    menu.Load();
    struct Case {
        int forwardTurns;  // from page 1, to reach the starting page
        bool back;
        int page;
    };
    // Each case starts on page 1, turns forward forwardTurns times, then makes one more turn; e.g.
    // {0, true, 6} wraps back from 1 to 6, {5, false, 1} goes from 6 forward to 1, and {6, true,
    // 6} goes all the way round to 1 and back to 6.
    const Case cases[] = {{0, true, 6},  {5, false, 1}, {0, false, 2}, {2, true, 2},
                          {2, false, 4}, {5, true, 5},  {6, true, 6}};
    for (const Case& c : cases) {
        // Hide then Show restarts on page 1, so each case starts from the same page whatever the
        // previous case left.
        menu.Hide();
        menu.Show();
        for (int i = 0; i < c.forwardTurns; i++) menu.TurnPage(false);
        menu.TurnPage(c.back);
        EXPECT_EQ(menu.Page, c.page) << c.forwardTurns << " " << c.back;
        // ShownPage also proves that no other page is visible, since two visible pages would make
        // it -1.
        EXPECT_EQ(ShownPage(fake, menu), c.page) << c.forwardTurns << " " << c.back;
        EXPECT_TRUE(fake.Sprite(menu.Background).shown);
    }
}

TEST(HelpMenu, EveryVisitStartsOnPageOneAndTheItemIsKept) {
    FakeEngine& fake = InstallFakeEngine();
    THelpMenu menu;
    menu.Load();
    menu.Show();
    EXPECT_EQ(ShownPage(fake, menu), 1);
    EXPECT_TRUE(fake.Sprite(menu.Background).shown);
    // Three forward turns leave page 4, and the item is moved before hiding, so the next Show must
    // reset the page but keep the item.
    for (int i = 0; i < 3; i++) menu.TurnPage(false);
    menu.Item = hiBack;
    menu.Hide();
    EXPECT_EQ(ShownPage(fake, menu), 0);
    EXPECT_FALSE(fake.Sprite(menu.Background).shown);

    menu.Show();
    EXPECT_EQ(menu.Page, 1);
    EXPECT_EQ(ShownPage(fake, menu), 1);
    EXPECT_EQ(menu.Item, hiBack);
    menu.TurnPage(false);
    EXPECT_EQ(menu.Page, 2);
    EXPECT_EQ(ShownPage(fake, menu), 2);
}

TEST(HelpMenu, TheThreeWordsArePrintedInPlaceWhiteForTheItem) {
    FakeEngine& fake = InstallFakeEngine();
    // The font handle is set to a known value so each print can be checked to use GameFont.
    GameFont = 7;
    THelpMenu menu;
    menu.Load();
    struct Word {
        const char* text;
        float x;
    };
    const Word words[] = {{HelpPreviousWord, -5}, {HelpNextWord, -0.3f}, {RecordsBackWord, 3.7f}};
    for (uint8_t item : {1, 2, 3}) {
        menu.Item = item;
        // A stale print is pushed first; the size check of 3 after Draw proves Draw cleared it.
        fake.prints.push_back({});  // a text of the previous frame, which Draw removes
        const int hides = fake.printsHideCalls;
        menu.Draw();
        EXPECT_EQ(fake.printsHideCalls, hides + 1);
        ASSERT_EQ(fake.prints.size(), 3u);
        for (int i = 0; i < 3; i++) {
            const FakePrint& print = fake.prints[static_cast<size_t>(i)];
            EXPECT_EQ(print.text, words[i].text);
            EXPECT_FLOAT_EQ(print.location.x, words[i].x);
            EXPECT_FLOAT_EQ(print.location.y, -6.7f);
            EXPECT_FLOAT_EQ(print.scale.x, 0.3f);
            EXPECT_FLOAT_EQ(print.scale.y, 0.5f);
            EXPECT_FLOAT_EQ(print.spacing, 0.1f);
            EXPECT_EQ(print.font, GameFont);
            // Only the word of the highlighted item (index i + 1) has all three colour channels at
            // 1; the others are 0, and alpha is 1 for all of them.
            const float shade = i + 1 == item ? 1 : 0;  // white or black
            for (int channel = 0; channel < 3; channel++) EXPECT_FLOAT_EQ(print.color[channel], shade);
            EXPECT_FLOAT_EQ(print.color[3], 1);
        }
    }
    // Each word ends inside its own mouse area: a character advances 0.3 * 1.1 + 0.1.
    for (int i = 0; i < 3; i++) {
        // The trailing 0.1 spacing after the last character is taken off, giving the x where the
        // word's last glyph ends; that point must still map to the word's own item.
        const double end = words[i].x + 0.43 * std::strlen(words[i].text) - 0.1;
        EXPECT_EQ(THelpMenu::ItemAt(end, -6.7), i + 1) << words[i].text;
    }
}

// MoveHover wraps 1 up to 3 and 3 down to 1; even with sound on and MenuChangeSound set, it
// records no sound event at all.
TEST(HelpMenu, ItemsWrapWithoutASoundOfTheirOwn) {
    FakeEngine& fake = InstallFakeEngine();
    Settings = TSettings();
    MenuChangeSound = 2;
    THelpMenu menu;
    menu.Load();
    const struct {
        bool up;
        int item;
    } moves[] = {{true, 3}, {true, 2}, {true, 1}, {false, 2}, {false, 3}, {false, 1}};
    for (const auto& move : moves) {
        menu.MoveHover(move.up);
        EXPECT_EQ(menu.Item, move.item);
    }
    EXPECT_TRUE(fake.soundEvents.empty());
}

// Item 1 lies strictly inside x -5..-0.5, item 2 strictly inside x 0.3..2.8 and item 3 strictly
// inside x 3.5..6, all strictly inside y -7.7..-5.7; edges and the gaps at x 0 and 3 give 0.
TEST(HelpMenu, MouseAreasAreStrict) {
    struct Case {
        double x, y;
        int item;
    };
    const Case cases[] = {
        {-3, -6.7, 1},  {-4.99, -7.69, 1}, {-0.51, -5.71, 1}, {-5, -6.7, 0},  {-0.5, -6.7, 0},
        {1.5, -6.7, 2}, {0.31, -7.69, 2},  {2.79, -5.71, 2},  {0.3, -6.7, 0}, {2.8, -6.7, 0},
        {5, -6.7, 3},   {3.51, -5.71, 3},  {5.99, -7.69, 3},  {3.5, -6.7, 0}, {6, -6.7, 0},
        {-3, -7.7, 0},  {1.5, -5.7, 0},    {5, -7.8, 0},      {5, -5.6, 0},   {0, -6.7, 0},
        {3, -6.7, 0},   {-3, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(THelpMenu::ItemAt(c.x, c.y), c.item) << c.x << "," << c.y;
}
