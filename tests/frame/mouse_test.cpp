// The drawn cursor, hovering over the main menu, and where the pointer counts.
#include "engine/engine.h"
#include "menus/main_menu.h"
#include "program_fixture.h"

namespace {
class Mouse : public ProgramFixture {};
}  // namespace

TEST_F(Mouse, HoveringAnItemHighlightsItWithTheHoverSound) {
    Start();
    PointAt(6, 4);
    RunFrame();
    EXPECT_EQ(MainMenu->Item, 3);
    EXPECT_EQ(fake->ShownSpritesWith("data\\AMMHelp.png").size(), 1u);
    EXPECT_TRUE(fake->ShownSpritesWith("data\\AMMStart.png").empty());
    EXPECT_EQ(fake->CountSoundCalls(MenuChangeSound, FakeSoundCall::PlayNow), 1);
    // Within the same item: no sound.
    PointAt(7, 4.5);
    RunFrame();
    EXPECT_EQ(fake->CountSoundCalls(MenuChangeSound, FakeSoundCall::PlayNow), 1);
    // On a border between items (y = 5 exactly) the highlight stays.
    PointAt(6, 5);
    RunFrame();
    EXPECT_EQ(MainMenu->Item, 3);
    // A still cursor never changes the highlight, even after the item moved by other means.
    MainMenu->Item = 1;
    RunFor(0.5);
    EXPECT_EQ(MainMenu->Item, 1);
}

TEST_F(Mouse, TheDrawnCursorFollowsThePointerInFullScreen) {
    WriteDataFile("settings.dat", {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 88, 0, 0, 0, 0, 0});
    Start();
    struct Case {
        float fx, fy;
        float x, y;
    };
    for (const Case& c : {Case{0, 0, -16, 12}, Case{1, 1, 16, -12}, Case{0.5f, 0.5f, 0, 0}}) {
        fake->mouseX = c.fx;
        fake->mouseY = c.fy;
        RunFrame();
        EXPECT_FLOAT_EQ(fake->Sprite(CursorSprite).location.x, c.x);
        EXPECT_FLOAT_EQ(fake->Sprite(CursorSprite).location.y, c.y);
    }
}

TEST_F(Mouse, InAWindowThePointerCountsOnlyOverTheField) {
    Start();  // windowed: the pointer is read in screen pixels against the field's rectangle
    fake->fieldRect[0] = 200, fake->fieldRect[1] = 100;
    fake->cursor[0] = 200 + 600, fake->cursor[1] = 100 + 150;  // world (8, 6)
    RunFrame();
    EXPECT_FLOAT_EQ(fake->Sprite(CursorSprite).location.x, 8);
    EXPECT_FLOAT_EQ(fake->Sprite(CursorSprite).location.y, 6);
    EXPECT_EQ(MainMenu->Item, 2);
    fake->cursor[0] = 1100;  // right of the window
    RunFrame();
    EXPECT_FLOAT_EQ(fake->Sprite(CursorSprite).location.x, 8);
    // A click outside the window does nothing.
    fake->cursor[0] = 150, fake->cursor[1] = 100 + 50;
    fake->ClickMouse();
    RunFrame();
    EXPECT_EQ(GameState, gsMainMenu);
}

TEST_F(Mouse, AClickOutsideTheItemsDoesNothing) {
    Start();
    PointAt(-5, 0);
    fake->ClickMouse();
    RunFrame();
    EXPECT_EQ(GameState, gsMainMenu);
    PointAt(6, 7);  // between Start and Options
    fake->ClickMouse();
    RunFrame();
    EXPECT_EQ(GameState, gsMainMenu);
}
