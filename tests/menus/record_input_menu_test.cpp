// The name entry: typing into its two fields, the items and the states they lead to, the
// centred texts with their blinking cursor, and the mouse areas.
#include "menus/record_input_menu.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "fake_engine.h"
#include "state/program_state.h"

namespace {

// The frame's part: the state the screen asks for becomes the game state.
void Apply(const TStateRequest& request) {
    if (request) GameState = *request;
}

class NameEntry : public ::testing::Test {
protected:
    void SetUp() override {
        fake = &InstallFakeEngine();
        Settings = TSettings();
        menu.Load();
        Apply(menu.Show());
    }
    // One frame in which keys are clicked (and held while it lasts), then the typing.
    void TypeKeys(const std::vector<int>& keys, bool shift = false) {
        if (shift) fake->keysDown.insert(KeyLeftShift);
        for (int key : keys) fake->PressKey(key);
        fake->BeginFrame();
        Apply(menu.Type(GameState));
        fake->EndFrame();
        for (int key : keys) fake->ReleaseKey(key);
        fake->ReleaseKey(KeyLeftShift);
    }

    FakeEngine* fake = nullptr;
    TRecordInputMenu menu;
};

}  // namespace

TEST_F(NameEntry, ShowStartsEditingTheName) {
    EXPECT_EQ(GameState, gsNameEntryEdit1);
    EXPECT_TRUE(fake->Sprite(menu.Background).shown);
    EXPECT_EQ(fake->TextureOf(menu.Background), "data\\Records.png");
}

TEST_F(NameEntry, TypingFollowsTheKeys) {
    struct Step {
        std::vector<int> keys;
        bool shift;
        const char* name;  // after the step
    };
    const Step steps[] = {
        {{16}, true, "Q"},                 // capital with Shift
        {{16}, false, "Qq"},               // lower case: the capital's code + 32
        {{26, 39}, false, "Qq\xE5"},       // two keys in one frame: the lower code only
        {{KeyEscape}, false, "Qq\xE5"},    // Escape types nothing
        {{2}, false, "Qq\xE5"},            // nor a digit
        {{KeyBackspace}, false, "Qq"},     //
        {{KeyBackspace, 30}, false, "Q"},  // Backspace (14) comes before A (30)
        {{KeyBackspace}, false, ""},       //
        {{KeyBackspace}, false, ""},       // on empty: nothing
        {{52, 44}, true, "Z"},             // Z (44) before the row's last key
    };
    for (const Step& step : steps) {
        TypeKeys(step.keys, step.shift);
        EXPECT_EQ(menu.Name, step.name);
    }
    for (int i = 0; i < 12; i++) TypeKeys({17});
    EXPECT_EQ(menu.Name, "Zwwwwwwwww");  // ten characters at most
    EXPECT_EQ(GameState, gsNameEntryEdit1);
    TypeKeys({KeyEnter});
    EXPECT_EQ(GameState, gsNameEntry);
    EXPECT_EQ(menu.Item, niName);
    TypeKeys({20});
    EXPECT_EQ(menu.Name, "Zwwwwwwwww");  // no field is edited any more
}

TEST_F(NameEntry, TheAdditionalTextIsEditedInItsOwnState) {
    Apply(menu.MoveHover(false));
    EXPECT_EQ(GameState, gsNameEntryEdit2);
    TypeKeys({18}, true);
    EXPECT_EQ(menu.AddText, "E");
    EXPECT_EQ(menu.Name, "");
    Apply(menu.MoveHover(false));
    EXPECT_EQ(menu.Item, niOk);
    EXPECT_EQ(GameState, gsNameEntry);
    Apply(menu.MoveHover(false));
    Apply(menu.MoveHover(false));
    EXPECT_EQ(menu.Item, niName);
    EXPECT_EQ(GameState, gsNameEntryEdit1);
    Apply(menu.MoveHover(true));
    EXPECT_EQ(menu.Item, niCancel);
    EXPECT_EQ(GameState, gsNameEntry);
}

TEST_F(NameEntry, TheCursorBlinksWithoutMovingTheCentredText) {
    menu.Name = "Ann";
    std::vector<std::string> texts;
    for (int frame = 0; frame < 4; frame++) {
        fake->prints.clear();
        menu.Draw(550, GameState);
        const FakePrint* name = nullptr;
        for (const FakePrint& print : fake->prints) {
            if (print.text.rfind("Ann", 0) == 0) name = &print;
        }
        ASSERT_NE(name, nullptr);
        EXPECT_FLOAT_EQ(name->location.x, -0.75f);  // three characters, whatever the cursor
        EXPECT_FLOAT_EQ(name->location.y, 0);
        EXPECT_FLOAT_EQ(name->color[0], 1);  // white while edited
        texts.push_back(name->text);
        fake->Advance(0.51);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Ann", "AnnI", "Ann", "AnnI"}));
    EXPECT_TRUE(fake->Printed("YOUR SCORE: 550"));
}

TEST_F(NameEntry, TextsStandWhereTheyBelong) {
    menu.AddText = "Oslo";
    GameState = gsNameEntry;
    menu.Item = niOk;
    fake->prints.clear();
    menu.Draw(1234, GameState);
    struct Expected {
        const char* text;
        float x, y, scale;
        bool white;
    };
    const Expected expected[] = {
        {"YOUR SCORE: 1234", -4.3f, 4, 0.4f, false},
        {"_________________", -5.7f, 0, 0.6f, false},
        {"", 0, 0, 0.4f, false},
        {"Oslo", -1, -2, 0.4f, false},
        {"_________________", -5.7f, -2, 0.6f, false},
        {"OK", -3.5f, -5.5f, 0.4f, true},
        {"CANCEL", 1, -5.5f, 0.4f, false},
    };
    for (const Expected& e : expected) {
        bool found = false;
        for (const FakePrint& print : fake->prints) {
            if (print.text != e.text || print.location.y != e.y) continue;
            found = true;
            EXPECT_FLOAT_EQ(print.location.x, e.x) << e.text;
            EXPECT_FLOAT_EQ(print.scale.x, e.scale) << e.text;
            EXPECT_FLOAT_EQ(print.color[0], e.white ? 1 : 0) << e.text;
        }
        EXPECT_TRUE(found) << e.text << " at y " << e.y;
    }
}

TEST_F(NameEntry, MouseAreasAreStrict) {
    struct Case {
        double x, y;
        int item;
    };
    const Case cases[] = {{0, 0, 1},         {-1.99, 0.29, 1}, {2.49, -0.29, 1},  {-2, 0, 0},
                          {0, 0.3, 0},       {0, -2.5, 2},     {-3.49, -1.81, 2}, {2.49, -3.39, 2},
                          {2.5, -2.5, 0},    {0, -3.4, 0},     {-3, -5, 3},       {-3.99, -4.51, 3},
                          {-2.51, -6.49, 3}, {-2.5, -5, 0},    {2, -5, 4},        {0.51, -4.51, 4},
                          {3.99, -6.49, 4},  {4, -5, 0},       {2, -4.5, 0},      {0, -1, 0}};
    for (const Case& c : cases) EXPECT_EQ(TRecordInputMenu::ItemAt(c.x, c.y), c.item) << c.x << "," << c.y;
}
