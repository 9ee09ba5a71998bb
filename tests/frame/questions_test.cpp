// The confirmation board in the program: the quit question from the menu and the close button,
// its mouse areas and sounds, and the exit screen that a Yes leads to.
#include <fstream>

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "engine/pad_codes.h"
#include "exitscreen/go_to_link.h"
#include "menus/exit_menu.h"
#include "menus/main_menu.h"
#include "program_fixture.h"

namespace {

// Replaces the program's link opener with one that records each path and reports success, so the
// exit button opens nothing real and tests can check what it would open.
class Questions : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        savedOpener = LinkOpener;
        LinkOpener = [this](const std::string& path) {
            opened.push_back(path);
            return true;
        };
    }
    void TearDown() override {
        // The program's own opener is put back before the base teardown, so the next test starts
        // with it.
        LinkOpener = savedOpener;
        ProgramFixture::TearDown();
    }
    // Paths are relative to the game folder, not its data subfolder; parent folders are made
    // first, and the default content leaves an empty file.
    void WriteGameFile(const std::string& relative, const std::string& content = "") {
        std::filesystem::create_directories((folder / relative).parent_path());
        std::ofstream(folder / relative, std::ios::binary) << content;
    }
    // An exit screen of one exit button at pixels (400, 300), 100 x 50, counting down from 1.
    void OneButtonExitScreen() {
        WriteGameFile("wdata/config.ini",
                      "1\nwdata\\bg.png\n400 300 100 50\n400 300 100 50\n400 300 100 50\nwdata\\exit.png\n"
                      "wdata\\exit_hover.png\nwdata\\exit_off.png\n10 10\n1\n255 0 0\nTRUE\n10\n");
        // The pictures named in the configuration exist as empty files.
        for (const char* picture :
             {"wdata/bg.png", "wdata/exit.png", "wdata/exit_hover.png", "wdata/exit_off.png"})
            WriteGameFile(picture);
        // This is the link the exit button opens, and the exit-screen tests check it by path.
        WriteGameFile("play.url", "[InternetShortcut]\nURL=https://example.org/\n");
    }
    void ClickAt(double x, double y) {
        PointAt(x, y);
        fake->ClickMouse();
        RunFrame();
    }

    std::function<bool(const std::string&)> savedOpener;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(Questions, TheCloseButtonAsksToQuitOnTheMenusOnly) {
    Start();
    // Yes is highlighted beforehand, so the check below shows the close question moving the
    // highlight back to No.
    ExitMenu->Item = 1;
    fake->windowEvents.push_back(weClose);
    RunFrame();
    EXPECT_EQ(GameState, gsConfirmQuit);
    EXPECT_EQ(ExitMenu->Item, 2);
    EXPECT_TRUE(fake->Sprite(ExitMenu->Background).shown);
    EXPECT_TRUE(fake->ShownSpritesWith("data\\PMMStart.png").empty());
    EXPECT_TRUE(fake->Printed("REALLY QUIT?"));
    EXPECT_FALSE(form->Closed());

    // During a game, playing or paused, it does nothing: the menu would come up over the field.
    Tap(KeyEscape);
    // The click on Start and the caption's second, as in StartPlaying, bring level 1 into play.
    PointAt(6, 8);
    fake->ClickMouse();
    RunFrame();
    RunFor(1.05);
    for (TGameState state : {gsPlaying, gsPaused}) {
        // The state is forced directly, so a paused game is tested without pressing P.
        GameState = state;
        fake->windowEvents.push_back(weClose);
        RunFrame();
        EXPECT_EQ(GameState, state);
        EXPECT_FALSE(fake->Sprite(ExitMenu->Background).shown);
    }
}

TEST_F(Questions, TheBoardsTextsAndAnswersFollowTheHighlight) {
    Start();
    Tap(KeyEscape);
    const FakePrint* question = fake->FindPrint("REALLY QUIT?");
    ASSERT_NE(question, nullptr);
    EXPECT_FLOAT_EQ(question->location.x, -3.5);
    EXPECT_FLOAT_EQ(question->color[2], 0);  // yellow
    const FakePrint* no = fake->FindPrint("NO");
    ASSERT_NE(no, nullptr);
    EXPECT_FLOAT_EQ(no->color[0], 1);  // highlighted: white
    EXPECT_FLOAT_EQ(fake->FindPrint("YES")->color[0], 0);
    // The arrows toggle with the hover sound; the mouse moves the highlight silently.
    const int sounds = fake->CountSoundCalls(MenuChangeSound, FakeSoundCall::PlayNow);
    Tap(KeyDown);
    EXPECT_EQ(ExitMenu->Item, 1);
    Tap(KeyRight);
    EXPECT_EQ(ExitMenu->Item, 2);
    EXPECT_EQ(fake->CountSoundCalls(MenuChangeSound, FakeSoundCall::PlayNow), sounds + 2);
    // This point lies on Yes, the same point the exit-screen test clicks to answer Yes.
    PointAt(-1.5, -2.5);
    RunFrame();
    EXPECT_EQ(ExitMenu->Item, 1);
    EXPECT_EQ(fake->CountSoundCalls(MenuChangeSound, FakeSoundCall::PlayNow), sounds + 2);
    EXPECT_FLOAT_EQ(fake->FindPrint("YES")->color[0], 1);
}

TEST_F(Questions, AClickBetweenTheAnswersDoesNothingAndNoGoesBackToTheMenu) {
    Start();
    Tap(KeyEscape);
    // These points lie between the two answers and just beyond their outer edges: x -3.0 and 4.0
    // miss, while the other tests hit with -2.9 and 3.9.
    for (double x : {0.0, 0.5, 1.0, -3.0, 4.0}) {
        ClickAt(x, -2.5);
        EXPECT_EQ(GameState, gsConfirmQuit) << x;
    }
    // This point is on No, which hides the board and shows the Start item again.
    ClickAt(2, -2.9);
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_FALSE(fake->Sprite(ExitMenu->Background).shown);
    EXPECT_EQ(fake->ShownSpritesWith("data\\PMMStart.png").size(), 1u);
}

TEST_F(Questions, TheLeaveQuestionsNoByMouseKeepsTheBeltSilent) {
    StartPlaying();
    Tap(KeyEscape);
    // The count is taken once the question is up, so any belt sound made on the way back to play
    // would show.
    const int plays = fake->CountSoundCalls(ConvSound, FakeSoundCall::Play);
    ClickAt(3.9, -2.1);
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_EQ(fake->CountSoundCalls(ConvSound, FakeSoundCall::Play), plays);
    Tap(KeyEscape);
    ClickAt(-2.9, -2.9);  // Yes
    EXPECT_EQ(GameState, gsMainMenu);
}

TEST_F(Questions, YesToQuitShowsTheExitScreenWhoseButtonWorksAfterTheCountdown) {
    OneButtonExitScreen();
    Start();
    Tap(KeyEscape);
    // Yes by mouse; the board is hidden as the exit screen takes over.
    ClickAt(-1.5, -2.5);
    ASSERT_EQ(GameState, gsExitScreen);
    EXPECT_FALSE(fake->Sprite(ExitMenu->Background).shown);
    RunFrame();
    EXPECT_TRUE(fake->Printed("1"));
    ClickAt(2, -1);  // the exit button, still disabled
    EXPECT_FALSE(fake->exitRequested);
    // This runs past the one-second countdown, after which its number is no longer printed.
    RunFor(1.3);
    EXPECT_FALSE(fake->Printed("1"));
    ClickAt(2, -1);
    EXPECT_TRUE(fake->exitRequested);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (folder / "play.url").string());
    // The window closes within the next fifth of a second after the exit request, and not as a
    // restart.
    RunFor(0.2);
    EXPECT_TRUE(form->Closed());
    EXPECT_FALSE(form->RestartRequested());
}

// Without a mouse: every way the keys and a pad have onto the exit button does nothing while it
// counts down, and ends the program once it works.
TEST_F(Questions, TheKeysOrAPadPressTheExitButtonOnceItWorks) {
    OneButtonExitScreen();
    // Each helper returns an action bound to its key or button; a pad press lasts one frame, like
    // a key tap.
    const auto key = [this](int code) { return [this, code] { Tap(code); }; };
    const auto pad = [this](int button) {
        return [this, button] {
            fake->PressPad(button);
            RunFrame();
            fake->ReleasePad(button);
        };
    };
    const auto shiftTab = [this] {
        fake->PressKey(KeyLeftShift);
        Tap(KeyTab);
        fake->ReleaseKey(KeyLeftShift);
    };
    const auto stickRight = [this] {
        fake->TiltPad(PadLeftX, 0.9f);
        RunFrame();
        fake->TiltPad(PadLeftX, 0);
    };
    const struct {
        const char* name;
        std::function<void()> choose, press;
    } cases[] = {
        {"Tab, Enter", key(KeyTab), key(KeyEnter)},
        {"Shift+Tab, Enter", shiftTab, key(KeyEnter)},
        {"Up, Enter", key(KeyUp), key(KeyEnter)},
        {"Escape, Enter", key(KeyEscape), key(KeyEnter)},
        {"D-pad left, A", pad(PadLeft), pad(PadA)},
        {"the stick, A", stickRight, pad(PadA)},
        {"B, A", pad(PadB), pad(PadA)},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case after the first runs in a fresh program, engine and window, in the same
        // folder.
        first ? Start() : StartAgain();
        first = false;
        // opened belongs to the fixture and survives the restart, so each case clears it.
        opened.clear();
        // A pad is connected on every run because NewProgram installs a new fake engine.
        fake->ConnectPad();
        Tap(KeyEscape);
        // Up moves the highlight from No to Yes.
        Tap(KeyUp);
        Tap(KeyEnter);  // Yes
        ASSERT_EQ(GameState, gsExitScreen);
        c.choose();
        c.press();
        // A press during the countdown, with one more frame after it, must not exit.
        RunFrame();
        EXPECT_FALSE(fake->exitRequested);
        RunFor(1.3);
        // After the countdown, choosing alone does not exit; only the press does, and it opens the
        // link once.
        c.choose();
        RunFrame();
        EXPECT_FALSE(fake->exitRequested);
        c.press();
        EXPECT_TRUE(fake->exitRequested);
        EXPECT_EQ(opened, std::vector<std::string>{(folder / "play.url").string()});
    }
}

// No configuration file is written, so Yes closes the program at once and opens no link.
TEST_F(Questions, WithoutAnExitScreenYesEndsTheProgram) {
    Start();
    Tap(KeyEscape);
    Tap(KeyUp);
    Tap(KeyEnter);
    RunFrame();
    EXPECT_TRUE(form->Closed());
    EXPECT_FALSE(form->RestartRequested());
    EXPECT_TRUE(opened.empty());
}
