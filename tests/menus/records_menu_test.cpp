// The high-score table: its lines, where and how its texts are printed, its items.
#include "menus/records_menu.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "fake_engine.h"
#include "state/program_state.h"

// Each line is the name right-aligned in ten characters, one space, then the score right-aligned
// in six. Longer values widen the line instead of being cut: "Ann" with 1000000 gives 10 + 1 + 7 =
// 18 characters. A name byte above 127, such as \xC5, counts as one character, and an empty name
// becomes ten spaces.
TEST(RecordsMenu, LinesAreTheNameInTenAndTheScoreInSix) {
    struct Case {
        const char* name;
        int32_t score;
        const char* line;
    };
    const Case cases[] = {
        {"ABCDEFGHIJ", 123, "ABCDEFGHIJ    123"},
        {"Coop", 1000, "      Coop   1000"},
        {"", 0, "                0"},
        {"Ann", 1000000, "       Ann 1000000"},
        {"Bo", -5, "        Bo     -5"},
        {"\xC5sa", 77, "       \xC5sa     77"},
    };
    for (const Case& c : cases) EXPECT_EQ(RecordLine({c.name, c.score}), c.line) << c.name;
}

// Draw must print exactly 13 texts in a fixed order: the ten record lines by rank, then the three
// items. Rank r stands at y = 6.5 − 0.98·r, so the lines go from 5.52 for rank 1 down to −3.3 for
// rank 10.
TEST(RecordsMenu, TheTableAndItsItemsArePrintedInPlace) {
    FakeEngine& fake = InstallFakeEngine();
    Records = DefaultRecords();
    // The widest values go in at rank 3. Because ranks start at 1, its line is print index 2.
    Records.Entry(3) = {"ABCDEFGHIJ", 1234567};
    TRecordsMenu menu;
    menu.Load();
    EXPECT_EQ(fake.TextureOf(menu.Background), "data\\Records.png");
    EXPECT_FLOAT_EQ(fake.Sprite(menu.Background).scale.x, 12);
    // Each item is drawn once as the hovered one. Only that item's text has red channel 1 (white);
    // the other two stay black.
    for (uint8_t item : {1, 2, 3}) {
        menu.Item = item;
        fake.prints.clear();
        menu.Draw();
        ASSERT_EQ(fake.prints.size(), 13u);
        for (int rank = 1; rank <= 10; rank++) {
            const FakePrint& line = fake.prints[static_cast<size_t>(rank - 1)];
            EXPECT_EQ(line.text, RecordLine(Records.Entry(rank)));
            EXPECT_FLOAT_EQ(line.location.x, -5.5f);
            EXPECT_FLOAT_EQ(line.location.y, static_cast<float>(6.5 - 0.98 * rank));
            EXPECT_FLOAT_EQ(line.scale.x, 0.5f);
            EXPECT_FLOAT_EQ(line.color[2], 0);  // yellow
        }
        EXPECT_EQ(fake.prints[2].text, "ABCDEFGHIJ 1234567");
        struct Place {
            float x, y, scaleY;
        };
        const Place places[] = {{-6, -5.5f, 0.4f}, {-5, -6.5f, 0.4f}, {-4, -7.5f, 0.33f}};
        for (int i = 0; i < 3; i++) {
            const FakePrint& print = fake.prints[static_cast<size_t>(10 + i)];
            EXPECT_FLOAT_EQ(print.location.x, places[i].x);
            EXPECT_FLOAT_EQ(print.location.y, places[i].y);
            EXPECT_FLOAT_EQ(print.scale.x, 0.4f);
            EXPECT_FLOAT_EQ(print.scale.y, places[i].scaleY);
            EXPECT_FLOAT_EQ(print.color[0], i + 1 == item ? 1 : 0) << int(item);  // white or black
        }
    }
}

// Settings are reset first, so any sound would come from the default settings. Moving up from the
// item Load leaves gives 3, and moving down from 3 wraps to 1.
TEST(RecordsMenu, ItemsWrapWithoutASoundOfTheirOwn) {
    FakeEngine& fake = InstallFakeEngine();
    Settings = TSettings();
    TRecordsMenu menu;
    menu.Load();
    menu.MoveHover(true);
    EXPECT_EQ(menu.Item, 3);
    menu.MoveHover(false);
    EXPECT_EQ(menu.Item, 1);
    menu.MoveHover(false);
    EXPECT_EQ(menu.Item, 2);
    EXPECT_TRUE(fake.soundEvents.empty());
}

// Item 0 means no item. The edge points, such as x −6.3 or y −5 for item 1 and x 2.8 for item 2,
// give 0, so every area excludes its own border.
TEST(RecordsMenu, MouseAreasAreStrict) {
    struct Case {
        double x, y;
        int item;
    };
    const Case cases[] = {{-5, -5.4, 1},    {-6.29, -5.01, 1}, {-4.21, -5.79, 1}, {-6.3, -5.4, 0},
                          {-5, -5, 0},      {0, -6.4, 2},      {-5.29, -6.01, 2}, {2.79, -6.79, 2},
                          {2.8, -6.4, 0},   {0, -6.8, 0},      {3, -7.5, 3},      {-4.49, -7.01, 3},
                          {7.19, -7.99, 3}, {-4.5, -7.5, 0},   {3, -8, 0},        {3, -5.9, 0}};
    for (const Case& c : cases) EXPECT_EQ(TRecordsMenu::ItemAt(c.x, c.y), c.item) << c.x << "," << c.y;
}
