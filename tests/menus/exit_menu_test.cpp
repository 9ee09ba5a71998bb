// The confirmation board: its picture, each state's lines where and in what colour they are
// printed, the answers, the toggle and the strict mouse areas.
#include "menus/exit_menu.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "fake_engine.h"
#include "state/program_state.h"

namespace {

struct Line {
    const char* text;
    float x, y;
};

struct StateCase {
    TGameState state;
    std::vector<Line> lines;
    bool red;
};

}  // namespace

// Load must leave the first answer highlighted and make the board sprite hidden, with the Ask
// texture at a scale of 8 by 6; Show and Hide then only flip that sprite's visibility.
TEST(ExitMenu, TheBoardIsTheAskPictureAtTheCentre) {
    FakeEngine& fake = InstallFakeEngine();
    TExitMenu menu;
    menu.Load();
    EXPECT_EQ(menu.Item, 1);
    EXPECT_EQ(fake.TextureOf(menu.Background), "data\\Ask.png");
    EXPECT_FLOAT_EQ(fake.Sprite(menu.Background).scale.x, 8);
    EXPECT_FLOAT_EQ(fake.Sprite(menu.Background).scale.y, 6);
    EXPECT_FALSE(fake.Sprite(menu.Background).shown);
    menu.Show();
    EXPECT_TRUE(fake.Sprite(menu.Background).shown);
    menu.Hide();
    EXPECT_FALSE(fake.Sprite(menu.Background).shown);
}

TEST(ExitMenu, EachQuestionIsPrintedAtItsPlacesInItsColour) {
    FakeEngine& fake = InstallFakeEngine();
    TExitMenu menu;
    menu.Load();
    // Each state's question lines are listed in print order; the flag marks the states whose lines
    // are red (green channel 0) instead of yellow (green channel 1).
    const StateCase cases[] = {
        {gsConfirmQuit, {{"REALLY QUIT?", -3.5f, 1}}, false},
        {gsConfirmClearRecords, {{"CLEAR THE", -2, 1.5f}, {"SCORES?", -2, 0}}, false},
        {gsConfirmLeaveGame, {{"LEAVE GAME?", -3.3f, 1}}, false},
        {gsConfirmSubmit,
         {{"SEND YOUR", -2.1f, 2}, {"SCORE TO", -2.2f, 1}, {"THE ONLINE", -2.8f, 0}, {"TABLE?", -2.2f, -1}},
         false},
        {gsConnecting, {{"SENDING...", -2.5f, 1}, {"PLEASE WAIT", -3.1f, -0.5f}}, true},
        {gsConnectFailed,
         {{"THE SCORE", -2.4f, 2},
          {"SERVER DID", -3.1f, 1},
          {"NOT ANSWER.", -2.2f, 0},
          {"TRY AGAIN?", -2.7f, -1}},
         true},
    };
    // Each state is drawn once with each answer highlighted, so the colour checks on YES and NO
    // see both items 1 and 2.
    for (const StateCase& c : cases) {
        GameState = c.state;
        for (uint8_t item : {1, 2}) {
            menu.Item = item;
            // Clearing prints makes the indexes below count only this Draw's texts, and the hide
            // counter must rise by exactly one, so Draw removes the previous frame's texts once
            // per call.
            fake.prints.clear();
            const int hides = fake.printsHideCalls;
            menu.Draw(GameState);
            EXPECT_EQ(fake.printsHideCalls, hides + 1);
            // gsConnecting prints only its two waiting lines and no answers, so its answer checks
            // are skipped by the continue further down.
            const size_t answers = c.state == gsConnecting ? 0 : 2;
            // An ASSERT stops the case before prints is indexed out of range; the state is
            // streamed as a number so a failure names the state.
            ASSERT_EQ(fake.prints.size(), c.lines.size() + answers) << int(c.state);
            for (size_t i = 0; i < c.lines.size(); i++) {
                const FakePrint& print = fake.prints[i];
                EXPECT_EQ(print.text, c.lines[i].text);
                EXPECT_FLOAT_EQ(print.location.x, c.lines[i].x) << print.text;
                EXPECT_FLOAT_EQ(print.location.y, c.lines[i].y) << print.text;
                EXPECT_FLOAT_EQ(print.scale.x, 0.5f);
                EXPECT_FLOAT_EQ(print.scale.y, 0.5f);
                EXPECT_FLOAT_EQ(print.spacing, 0.1f);
                EXPECT_FLOAT_EQ(print.color[0], 1) << print.text;
                EXPECT_FLOAT_EQ(print.color[1], c.red ? 0 : 1) << print.text;  // red or yellow
                EXPECT_FLOAT_EQ(print.color[2], 0) << print.text;
            }
            if (answers == 0) continue;
            // The answers come straight after the question lines, YES first and then NO.
            const FakePrint& yes = fake.prints[c.lines.size()];
            const FakePrint& no = fake.prints[c.lines.size() + 1];
            EXPECT_EQ(yes.text, "YES");
            EXPECT_EQ(no.text, "NO");
            EXPECT_FLOAT_EQ(yes.location.x, -3);
            EXPECT_FLOAT_EQ(no.location.x, 1.5f);
            EXPECT_FLOAT_EQ(yes.location.y, -2.5f);
            // A highlighted answer is white and the other black; e.g. with item 2, YES has red 0,
            // while NO has red 1 and blue 1.
            EXPECT_FLOAT_EQ(yes.color[0], item == 1 ? 1 : 0);  // white when highlighted, else black
            EXPECT_FLOAT_EQ(no.color[0], item == 2 ? 1 : 0);
            EXPECT_FLOAT_EQ(no.color[2], item == 2 ? 1 : 0);
        }
    }
}

TEST(ExitMenu, ToggleSwapsTheAnswersWithTheHoverSound) {
    FakeEngine& fake = InstallFakeEngine();
    // Settings are reset so the sound setting starts from its default and earlier tests cannot
    // mute the first two toggles.
    Settings = TSettings();
    MenuChangeSound = 2;
    TExitMenu menu;
    menu.Load();
    // Two toggles go 1 to 2 and back to 1, and each one plays MenuChangeSound once.
    menu.Toggle();
    EXPECT_EQ(menu.Item, 2);
    menu.Toggle();
    EXPECT_EQ(menu.Item, 1);
    EXPECT_EQ(fake.CountSoundCalls(MenuChangeSound, FakeSoundCall::PlayNow), 2);
    // Item 0 stays 0 under Toggle, and across this toggle and the muted one below the count rises
    // by exactly one, to 3.
    menu.Item = 0;
    menu.Toggle();
    EXPECT_EQ(menu.Item, 0);
    Settings.SoundOn = false;
    menu.Toggle();
    EXPECT_EQ(fake.CountSoundCalls(MenuChangeSound, FakeSoundCall::PlayNow), 3);
}

// YES answers only strictly inside x -3..0, NO only strictly inside x 1..4, and both only strictly
// inside y -3..-2; every point on an edge, such as x -3, 0, 1 or 4 or y -2 or -3, gives 0, as do
// points in the gap.
TEST(ExitMenu, MouseAreasAreStrict) {
    struct Case {
        double x, y;
        int item;
    };
    const Case cases[] = {{-1.5, -2.5, 1},  {-2.99, -2.01, 1}, {-0.01, -2.99, 1}, {2.5, -2.5, 2},
                          {1.01, -2.01, 2}, {3.99, -2.99, 2},  {-3, -2.5, 0},     {0, -2.5, 0},
                          {0.5, -2.5, 0},   {1, -2.5, 0},      {4, -2.5, 0},      {2, -2, 0},
                          {2, -3, 0},       {-1, -2, 0},       {-1, -3, 0}};
    for (const Case& c : cases) EXPECT_EQ(TExitMenu::ItemAt(c.x, c.y), c.item) << c.x << "," << c.y;
}
