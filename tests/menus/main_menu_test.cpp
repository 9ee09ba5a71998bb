// The main menu: item wrap, strict mouse areas, the hover sound.
#include "menus/main_menu.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "fake_engine.h"
#include "state/program_state.h"

// MoveHover wraps between 1 and 6 both ways, and each move plays MenuChangeSound while sound is
// on; the three moves give 3 calls, and a move with sound off leaves the count at 3.
TEST(MainMenu, ItemsWrapBothWays) {
    FakeEngine& fake = InstallFakeEngine();
    Settings = TSettings();
    MenuChangeSound = 2;
    TMainMenu menu;
    menu.Load();
    EXPECT_EQ(menu.Item, 1);
    menu.MoveHover(true);
    EXPECT_EQ(menu.Item, 6);
    menu.MoveHover(false);
    EXPECT_EQ(menu.Item, 1);
    menu.MoveHover(false);
    EXPECT_EQ(menu.Item, 2);
    EXPECT_EQ(fake.CountSoundCalls(MenuChangeSound, FakeSoundCall::PlayNow), 3);
    Settings.SoundOn = false;
    menu.MoveHover(false);
    EXPECT_EQ(fake.CountSoundCalls(MenuChangeSound, FakeSoundCall::PlayNow), 3);
}

TEST(MainMenu, ShowCoversTheHighlightedItemsPicture) {
    FakeEngine& fake = InstallFakeEngine();
    TMainMenu menu;
    menu.Load();
    menu.Item = 4;
    // Item 4 is highlighted, so of the active sprites only index 3 is shown, over its normal
    // sprite; the rows sit at y 8 - 2i, that is 8, 6, 4, 2, 0 and -2.
    menu.Show();
    for (int i = 0; i < 6; i++) {
        EXPECT_TRUE(fake.Sprite(menu.NormalSprites[i]).shown);
        EXPECT_EQ(fake.Sprite(menu.ActiveSprites[i]).shown, i == 3);
        EXPECT_FLOAT_EQ(fake.Sprite(menu.NormalSprites[i]).location.y, static_cast<float>(8 - 2 * i));
        EXPECT_FLOAT_EQ(fake.Sprite(menu.ActiveSprites[i]).scale.x, 6);
    }
    EXPECT_EQ(fake.TextureOf(menu.ActiveSprites[3]), "data\\AMMHighscores.png");
    menu.Hide();
    for (int i = 0; i < 6; i++) EXPECT_FALSE(fake.Sprite(menu.ActiveSprites[i]).shown);
}

// Item n is centred at y 10 - 2n and answers only strictly inside 1 of that centre and strictly
// inside x 2..11; e.g. item 6 at -2 takes -2.9 but not -3, and y 5 or 7 between rows give 0.
TEST(MainMenu, MouseAreasAreStrict) {
    struct Case {
        double x, y;
        int item;
    };
    const Case cases[] = {{6, 8, 1}, {2.1, 7.1, 1}, {10.9, 8.9, 1}, {6, 6, 2}, {6, 4, 3},  {6, 2, 4},
                          {6, 0, 5}, {6, -2, 6},    {6, -2.9, 6},   {2, 8, 0}, {11, 8, 0}, {6, 9, 0},
                          {6, 7, 0}, {6, -3, 0},    {1.5, 0, 0},    {6, 5, 0}};
    for (const Case& c : cases) EXPECT_EQ(TMainMenu::ItemAt(c.x, c.y), c.item) << c.x << "," << c.y;
}
