// The exit screen on the fake engine: where its pictures go, the countdown, hovering and clicks,
// and a faulty layout ending the program.
#include "exitscreen/share_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "exit_folder.h"
#include "exitscreen/go_to_link.h"
#include "fake_engine.h"
#include "platform/game_path.h"
#include "state/program_state.h"

namespace {

// Fixture on the test's game folder with the fake engine installed, full-screen settings and a
// cursor sprite. Its LinkOpener records each path instead of opening it.
class ExitScreen : public ExitFolderTest {
protected:
    // The folder is set up first, so the game directory points at the test folder before the
    // screen is used.
    void SetUp() override {
        ExitFolderTest::SetUp();
        fake = &InstallFakeEngine();
        Settings = TSettings();
        Settings.Windowed = false;
        CursorSprite = iSpriteCreate("cursor", 0);
        // The countdown test expects its print to use whatever font GameFont holds.
        GameFont = 4;
        savedOpener = LinkOpener;
        // Returns true as if the link opened, and keeps the path so tests can count and compare
        // opens.
        LinkOpener = [this](const std::string& path) {
            opened.push_back(path);
            return true;
        };
    }
    void TearDown() override {
        // Puts the saved opener back before the folder is removed and the game directory restored.
        LinkOpener = savedOpener;
        ExitFolderTest::TearDown();
    }

    // One frame of the screen as the frame loop runs it.
    void Frame(TShareScreen& screen) {
        fake->BeginFrame();
        screen.Update();
        screen.Draw();
        fake->EndFrame();
    }
    void ClickFrame(TShareScreen& screen) {
        // The click is set before the frame, so that frame's Update sees it.
        fake->ClickMouse();
        Frame(screen);
    }
    // The cursor (full screen) on pixel (px, py) of the 800 x 600 screen.
    void PointAt(double px, double py) {
        // Converts pixels to the fake engine's 0..1 mouse fractions: (260, 506) becomes 0.325
        // across and about 0.843 down.
        fake->mouseX = static_cast<float>(px / 800);
        fake->mouseY = static_cast<float>(py / 600);
    }
    // Text of the last frame's first print, or empty when nothing was printed.
    std::string PrintedText() const { return fake->lastPrints.empty() ? "" : fake->lastPrints[0].text; }

    FakeEngine* fake = nullptr;
    std::vector<std::string> opened;
    std::function<bool(const std::string&)> savedOpener;
};

TEST_F(ExitScreen, LoadConfigPlacesThePictures) {
    // An odd width and height: the centre is x + width div 2, y + height div 2.
    WriteConfig(Replaced(ProjectConfigText(), "420 470 240 72", "421 471 75 51"));
    TShareScreen screen;
    screen.LoadConfig();
    ASSERT_TRUE(screen.Valid);
    ASSERT_EQ(screen.Buttons.size(), 2u);
    const FakeSprite& background = fake->Sprite(screen.Background);
    EXPECT_EQ(background.mesh, "data\\sprite.x");
    EXPECT_EQ(fake->TextureOf(screen.Background), "wdata\\exit_bg.png");
    // Screen units are x = px * 0.04 - 16 and y = 12 - py * 0.04, so the 800 x 600 screen spans 32
    // x 24 units. Scales are pixel sizes divided by 40: 800 / 40 = 20 and 600 / 40 = 15.
    EXPECT_FLOAT_EQ(background.location.x, 0);
    EXPECT_FLOAT_EQ(background.location.y, 0);
    EXPECT_FLOAT_EQ(background.scale.x, 20);
    EXPECT_FLOAT_EQ(background.scale.y, 15);

    const TButton& link = screen.Buttons[0];
    EXPECT_TRUE(link.Enabled);
    EXPECT_EQ(link.Action, "moregames.url");
    EXPECT_EQ(fake->TextureOf(link.HoverSprite), "wdata\\moregames_hover.png");
    EXPECT_EQ(fake->TextureOf(link.DisabledSprite), "wdata\\moregames.png");
    // 140 470 240 72: centre pixel (260, 506).
    const FakeSprite& linkNormal = fake->Sprite(link.NormalSprite);
    EXPECT_EQ(fake->TextureOf(link.NormalSprite), "wdata\\moregames.png");
    // 260 * 0.04 - 16 = -5.6 and 12 - 506 * 0.04 = -8.24; the scales are 240 / 40 = 6 and 72 / 40
    // = 1.8.
    EXPECT_FLOAT_EQ(linkNormal.location.x, -5.6f);
    EXPECT_FLOAT_EQ(linkNormal.location.y, -8.24f);
    EXPECT_FLOAT_EQ(linkNormal.scale.x, 6);
    EXPECT_FLOAT_EQ(linkNormal.scale.y, 1.8f);

    const TButton& exit = screen.Buttons[1];
    EXPECT_FALSE(exit.Enabled);
    EXPECT_EQ(exit.Action, "exit");
    // 421 471 75 51: centre pixel (458, 496).
    const FakeSprite& exitDisabled = fake->Sprite(exit.DisabledSprite);
    EXPECT_EQ(fake->TextureOf(exit.DisabledSprite), "wdata\\exit_disabled.png");
    // 458 * 0.04 - 16 = 2.32 and 12 - 496 * 0.04 = -7.84; the scales are 75 / 40 and 51 / 40.
    EXPECT_FLOAT_EQ(exitDisabled.location.x, 2.32f);
    EXPECT_FLOAT_EQ(exitDisabled.location.y, -7.84f);
    EXPECT_FLOAT_EQ(exitDisabled.scale.x, 1.875f);
    EXPECT_FLOAT_EQ(exitDisabled.scale.y, 1.275f);
    // Loading alone shows nothing; the sprites appear only once a frame draws.
    for (int sprite : {screen.Background, link.NormalSprite, exit.DisabledSprite})
        EXPECT_FALSE(fake->Sprite(sprite).shown);
}

TEST_F(ExitScreen, CountdownShowsFiveToOneThenEnablesTheExit) {
    WriteConfig(ProjectConfigText());
    TShareScreen screen;
    screen.LoadConfig();
    const TButton& exit = screen.Buttons[1];
    std::vector<std::pair<std::string, int>> runs;  // digit shown, for how many frames
    int frames = 0;
    // Stops at the frame that enables the exit, at the first frame that prints nothing, or after
    // 1000 frames. runs groups consecutive frames by the digit shown.
    for (; frames < 1000 && !exit.Enabled; frames++) {
        Frame(screen);
        if (fake->lastPrints.empty()) break;
        if (runs.empty() || runs.back().first != PrintedText()) runs.push_back({PrintedText(), 0});
        runs.back().second++;
        if (frames == 0) {
            const FakePrint& print = fake->lastPrints[0];
            // 606 * 0.04 - 16 = 8.24 across and 12.2 - 511 * 0.04 = -8.24 down, which is 0.2 above
            // the sprite formula's y for that pixel.
            EXPECT_FLOAT_EQ(print.location.x, 606 * 0.04f - 16);
            EXPECT_FLOAT_EQ(print.location.y, 12.2f - 511 * 0.04f);
            EXPECT_FLOAT_EQ(print.scale.x, 0.72f);
            EXPECT_FLOAT_EQ(print.scale.y, 0.72f);
            EXPECT_FLOAT_EQ(print.spacing, 2);
            EXPECT_EQ(print.font, GameFont);
            // Colour bytes are divided by 256, so 150 becomes about 0.586 and a byte never reaches
            // 1.
            EXPECT_FLOAT_EQ(print.color[0], 150 / 256.0f);
            EXPECT_FLOAT_EQ(print.color[1], 36 / 256.0f);
            EXPECT_FLOAT_EQ(print.color[2], 18 / 256.0f);
            EXPECT_FLOAT_EQ(print.color[3], 1);
        }
        EXPECT_TRUE(fake->Sprite(screen.Background).shown);
        EXPECT_TRUE(fake->Sprite(exit.DisabledSprite).shown);
        EXPECT_FALSE(fake->Sprite(exit.NormalSprite).shown);
    }
    // Expects five digits, 5 down to 1, each shown for 77 frames give or take one.
    ASSERT_EQ(runs.size(), 5u);
    for (size_t i = 0; i < runs.size(); i++) {
        EXPECT_EQ(runs[i].first, std::to_string(5 - i));
        EXPECT_NEAR(runs[i].second, 77, 1) << runs[i].first;
    }
    // The frame that runs out prints nothing and enables the exit; the next one shows it.
    EXPECT_TRUE(fake->lastPrints.empty());
    EXPECT_TRUE(exit.Enabled);
    Frame(screen);
    EXPECT_TRUE(fake->lastPrints.empty());
    EXPECT_TRUE(fake->Sprite(exit.NormalSprite).shown);
    EXPECT_FALSE(fake->Sprite(exit.DisabledSprite).shown);
}

TEST_F(ExitScreen, StartAtOrBelowZeroEnablesAtOnce) {
    for (const char* start : {"0", "-3"}) {
        SCOPED_TRACE(start);
        // Replaces the countdown start line. Both 0 and -3 must enable the exit on the first frame
        // with no digit printed.
        WriteConfig(Replaced(ProjectConfigText(), "\n5\n", std::string("\n") + start + "\n"));
        TShareScreen screen;
        screen.LoadConfig();
        Frame(screen);
        EXPECT_TRUE(fake->lastPrints.empty());
        EXPECT_TRUE(screen.Buttons[1].Enabled);
        EXPECT_TRUE(screen.Buttons[0].Enabled);
    }
}

TEST_F(ExitScreen, ClicksActOnTheButtonUnderTheCursor) {
    WriteConfig(ProjectConfigText());
    TShareScreen screen;
    screen.LoadConfig();
    const TButton& link = screen.Buttons[0];

    PointAt(400, 100);  // above the buttons
    ClickFrame(screen);
    EXPECT_TRUE(opened.empty());

    // The link's centre pixel: (140 + 240 / 2, 470 + 72 / 2).
    PointAt(260, 506);
    Frame(screen);
    EXPECT_TRUE(fake->Sprite(link.HoverSprite).shown);
    EXPECT_FALSE(fake->Sprite(link.NormalSprite).shown);
    ClickFrame(screen);
    ClickFrame(screen);
    // Each click opens the link, resolved as a game path from the layout's name.
    EXPECT_EQ(opened, std::vector<std::string>(2, ResolveGamePath("moregames.url")));

    PointAt(540, 506);  // the exit, still counting down
    ClickFrame(screen);
    EXPECT_FALSE(screen.TakeExitChosen());
    // Setting Countdown directly skips the wait. The click on the frame that runs it out is
    // refused, and the click on the next frame is accepted.
    screen.Countdown = 0.01L;
    ClickFrame(screen);  // still above 0 when the click is seen
    EXPECT_FALSE(screen.TakeExitChosen());
    ClickFrame(screen);
    EXPECT_TRUE(screen.TakeExitChosen());
    // TakeExitChosen reports the choice once and clears it. Choosing the exit does not itself set
    // the engine's exitRequested.
    EXPECT_FALSE(screen.TakeExitChosen());
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(fake->exitRequested);

    // A link whose file went away after loading is not opened.
    std::filesystem::remove(folder / "moregames.url");
    PointAt(260, 506);
    ClickFrame(screen);
    EXPECT_EQ(opened.size(), 2u);
}

// The keys' highlight, on the project's screen: the link, then the exit counting down.
TEST_F(ExitScreen, TheKeysHighlightTheWorkingButtonsAndPressThem) {
    WriteConfig(ProjectConfigText());
    TShareScreen screen;
    screen.LoadConfig();
    const TButton& link = screen.Buttons[0];
    const TButton& exit = screen.Buttons[1];
    PointAt(400, 100);  // above the buttons, and left there
    // Like Frame, but the keys are applied between Update and Draw.
    const auto keysFrame = [&](TExitScreenKeys keys) {
        fake->BeginFrame();
        screen.Update();
        screen.UseKeys(keys);
        screen.Draw();
        fake->EndFrame();
    };
    // Four key inputs: a step forward or back through the row, a move to the exit, and a press.
    const TExitScreenKeys next{1, false, false}, previous{-1, false, false}, toExit{0, true, false},
        press{0, false, true};

    keysFrame({});
    EXPECT_EQ(screen.HighlightedButton(), -1);
    EXPECT_TRUE(fake->Sprite(link.NormalSprite).shown);
    // While the exit counts down, every way round the row and Escape land on the link.
    for (const TExitScreenKeys& keys : {next, next, previous, toExit}) {
        keysFrame(keys);
        EXPECT_EQ(screen.HighlightedButton(), 0);
    }
    EXPECT_TRUE(fake->Sprite(link.HoverSprite).shown);
    EXPECT_FALSE(fake->Sprite(link.NormalSprite).shown);
    EXPECT_TRUE(fake->Sprite(exit.DisabledSprite).shown);
    keysFrame(press);
    keysFrame(press);
    EXPECT_EQ(opened, std::vector<std::string>(2, ResolveGamePath("moregames.url")));

    // A zero countdown enables the exit on the next frame.
    screen.Countdown = 0;
    keysFrame({});
    ASSERT_TRUE(exit.Enabled);
    keysFrame(next);
    EXPECT_EQ(screen.HighlightedButton(), 1);
    EXPECT_TRUE(fake->Sprite(exit.HoverSprite).shown);
    EXPECT_TRUE(fake->Sprite(link.NormalSprite).shown);
    keysFrame(next);
    // A step past the last button wraps to the first.
    EXPECT_EQ(screen.HighlightedButton(), 0) << "round the row";
    keysFrame(previous);
    EXPECT_EQ(screen.HighlightedButton(), 1);
    keysFrame(previous);
    // previous goes from 1 to 0, then the exit key moves the highlight back to 1.
    keysFrame(toExit);
    EXPECT_EQ(screen.HighlightedButton(), 1);
    EXPECT_FALSE(screen.TakeExitChosen());
    keysFrame(press);
    EXPECT_TRUE(screen.TakeExitChosen());
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(fake->exitRequested);

    // Moving the mouse takes the highlight away; a click then acts on the button under it only.
    PointAt(260, 506);
    // Moving the mouse clears the highlight. The press that follows does nothing, though the
    // cursor is over the link.
    keysFrame({});
    EXPECT_EQ(screen.HighlightedButton(), -1);
    EXPECT_TRUE(fake->Sprite(exit.NormalSprite).shown);
    EXPECT_TRUE(fake->Sprite(link.HoverSprite).shown);
    keysFrame(press);
    EXPECT_FALSE(screen.TakeExitChosen());
    EXPECT_EQ(opened.size(), 2u);
    keysFrame(previous);
    EXPECT_EQ(screen.HighlightedButton(), 1) << "from nothing, back is the last button";
}

TEST_F(ExitScreen, HoverEdgesAreIncluded) {
    // The link's area: pixels 200..400 across, 150..300 down.
    WriteConfig(Replaced(ProjectConfigText(), "140 470 240 72", "200 150 200 150"));
    TShareScreen screen;
    screen.LoadConfig();
    const struct {
        double px, py;
        bool hover;
    } cases[] = {{200, 150, true},    {400, 300, true},    {200, 300, true},
                 {400, 150, true},    {300, 200, true},    {199.9, 200, false},
                 {401.6, 200, false}, {300, 148.5, false}, {300, 301.5, false}};
    // Edges are inclusive, so all four corners hover while points just outside do not. The cursor
    // sprite follows px / 25 - 16 and 12 - py / 25.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        PointAt(c.px, c.py);
        // Update alone, without Draw, sets Hover and moves the cursor sprite.
        screen.Update();
        EXPECT_EQ(screen.Buttons[0].Hover, c.hover);
        EXPECT_FALSE(screen.Buttons[1].Hover);
        EXPECT_NEAR(fake->Sprite(CursorSprite).location.x, c.px / 25 - 16, 1e-4);
        EXPECT_NEAR(fake->Sprite(CursorSprite).location.y, 12 - c.py / 25, 1e-4);
    }
}

TEST_F(ExitScreen, CursorOutsideTheWindowHoversNothing) {
    WriteConfig(ProjectConfigText());
    TShareScreen screen;
    screen.LoadConfig();
    // In a window the cursor is read in screen pixels from fake->cursor, offset by the window's
    // fieldRect, rather than from the mouse fractions.
    Settings.Windowed = true;
    fake->cursor[0] = fake->fieldRect[0] + 260;  // on the link
    fake->cursor[1] = fake->fieldRect[1] + 506;
    screen.Update();
    ASSERT_TRUE(screen.Buttons[0].Hover);
    const TVec2 cursorAt = fake->Sprite(CursorSprite).location;
    // 700 is below the 600-pixel field: hover is cleared, the click is ignored, and the cursor
    // sprite stays where it last was inside.
    fake->cursor[1] = fake->fieldRect[1] + 700;  // below the window
    ClickFrame(screen);
    EXPECT_FALSE(screen.Buttons[0].Hover);
    EXPECT_TRUE(opened.empty());
    EXPECT_FLOAT_EQ(fake->Sprite(CursorSprite).location.x, cursorAt.x);
    EXPECT_FLOAT_EQ(fake->Sprite(CursorSprite).location.y, cursorAt.y);
}

TEST_F(ExitScreen, FaultyLayoutEndsTheProgramAtTheFirstFrame) {
    // The parser accepts this, but with no buttons the screen counts it as faulty.
    const std::string noButtons = "0\nwdata\\exit_bg.png\n606 511\n5\n150 36 18\nTRUE\n12\n";
    const struct {
        const char* name;
        std::string config;  // empty: no layout file at all
    } cases[] = {
        {"no layout", ""},
        {"two spaces", Replaced(ProjectConfigText(), "606 511", "606  511")},
        {"a missing picture", Replaced(ProjectConfigText(), "wdata\\exit.png", "wdata\\gone.png")},
        {"no buttons, so no way out", noButtons},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's layout so that "no layout" really has none.
        std::filesystem::remove(folder / "wdata/config.ini");
        if (!c.config.empty()) WriteConfig(c.config);
        InstallFakeEngine();
        TShareScreen screen;
        screen.LoadConfig();
        EXPECT_FALSE(screen.Valid);
        fake->ClickMouse();
        Frame(screen);
        // Even with a click pending, the first frame asks the engine to exit, prints nothing and
        // leaves every sprite hidden.
        EXPECT_TRUE(fake->exitRequested);
        EXPECT_TRUE(fake->lastPrints.empty());
        for (const FakeSprite& sprite : fake->sprites) EXPECT_FALSE(sprite.shown);
    }
}

}  // namespace
