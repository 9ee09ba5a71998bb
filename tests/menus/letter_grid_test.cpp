// The letter grid a pad types with: its cells come from the key-name table, the highlight wraps
// round, a press types, shifts, deletes or ends, and the highlighted cell is drawn white.
#include "menus/letter_grid.h"

#include <gtest/gtest.h>

#include "fake_engine.h"
#include "menus/key_names.h"
#include "state/wording.h"

namespace {

class Grid : public ::testing::Test {
protected:
    void SetUp() override { fake = &InstallFakeEngine(); }
    FakeEngine* fake = nullptr;
    TLetterGrid grid;
};

}  // namespace

TEST_F(Grid, ItsLettersAreTheKeyNameTablesRowsAndItsLastRowTheCommands) {
    const int lengths[] = {12, 11, 9, 3};
    const int firstKey[] = {16, 30, 44};
    for (int row = 0; row < TLetterGrid::RowCount; row++) {
        ASSERT_EQ(TLetterGrid::RowLength(row), lengths[row]) << row;
        if (row == 3) continue;
        for (int column = 0; column < lengths[row]; column++) {
            EXPECT_EQ(grid.CellText(row, column), std::string(1, KeyLetter(firstKey[row] + column)));
        }
    }
    EXPECT_EQ(grid.CellText(3, TLetterGrid::gcShift), LetterGridShiftWord);
    EXPECT_EQ(grid.CellText(3, TLetterGrid::gcDelete), LetterGridDeleteWord);
    EXPECT_EQ(grid.CellText(3, TLetterGrid::gcDone), LetterGridDoneWord);
    EXPECT_EQ(grid.CellText(3, 3), "");
    EXPECT_EQ(grid.CellText(4, 0), "");
    grid.Capitals = false;
    EXPECT_EQ(grid.CellText(0, 10), "\xE5") << "a small letter is its capital's code + 32, as typed";
    EXPECT_EQ(grid.CellText(2, 8), "\xF8");
}

TEST_F(Grid, TheHighlightWrapsRoundAndAShorterRowTakesTheNearestColumn) {
    struct Step {
        int columns, rows;
        int row, column;  // after the step
    };
    const Step steps[] = {
        {-1, 0, 0, 11},  // left of Q: the row's end
        {1, 0, 0, 0},    // and back
        {0, -1, 3, 0},   // up from the top: the commands
        {0, 1, 0, 0},    // down from the bottom: the top
        {11, 0, 0, 11},  // the upper row's last letter ...
        {0, 1, 1, 10},   // ... down: the middle row's last
        {0, 1, 2, 8},    // the lower row's last
        {0, 1, 3, 2},    // Done
        {1, 0, 3, 0},    // past Done: Shift
        {0, 2, 1, 0},
    };
    for (const Step& step : steps) {
        grid.Move(step.columns, step.rows);
        EXPECT_EQ(grid.Row, step.row) << step.columns << "," << step.rows;
        EXPECT_EQ(grid.Column, step.column) << step.columns << "," << step.rows;
    }
}

TEST_F(Grid, APressTypesShiftsDeletesOrEnds) {
    std::string text = "Ab";
    EXPECT_EQ(grid.Press(text, 4), TGridAction::Typed);  // Q
    EXPECT_EQ(text, "AbQ");
    grid.Move(0, -1);  // Shift
    EXPECT_EQ(grid.Press(text, 4), TGridAction::Shifted);
    EXPECT_EQ(text, "AbQ");
    grid.Move(2, 1);  // E
    EXPECT_EQ(grid.Press(text, 4), TGridAction::Typed);
    EXPECT_EQ(text, "AbQe");
    EXPECT_EQ(grid.Press(text, 4), TGridAction::Typed) << "full: nothing added";
    EXPECT_EQ(text, "AbQe");
    grid.Move(-1, -1);  // Delete
    for (const char* left : {"AbQ", "Ab", "A", "", ""}) {
        EXPECT_EQ(grid.Press(text, 4), TGridAction::Deleted);
        EXPECT_EQ(text, left);
    }
    grid.Move(1, 0);
    EXPECT_EQ(grid.Press(text, 4), TGridAction::Done);
    EXPECT_EQ(text, "");
}

TEST_F(Grid, OpensForOneEditingStateAndDrawsTheHighlightedCellWhite) {
    EXPECT_FALSE(grid.OpenFor(gsNameEntryEdit1));
    grid.Open(gsNameEntryEdit1);
    EXPECT_TRUE(grid.OpenFor(gsNameEntryEdit1));
    EXPECT_FALSE(grid.OpenFor(gsNameEntryEdit2));
    grid.Move(3, 1);  // F
    grid.Draw(-3);
    ASSERT_EQ(fake->prints.size(), 12u + 11 + 9 + 3);
    int white = 0;
    for (const FakePrint& print : fake->prints) {
        const bool isWhite = print.color[0] == 1 && print.color[1] == 1 && print.color[2] == 1;
        white += isWhite ? 1 : 0;
        EXPECT_EQ(isWhite, print.text == "F") << print.text;
        EXPECT_GE(print.location.x, -6) << print.text << ": on the board";
        EXPECT_LE(print.location.x, 5) << print.text;
    }
    EXPECT_EQ(white, 1);
    const FakePrint* f = fake->FindPrint("F");
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->location.y, -3 - 1.1f);
    const FakePrint* done = fake->FindPrint(LetterGridDoneWord);
    ASSERT_NE(done, nullptr);
    EXPECT_LT(done->location.y, f->location.y);
    grid.Close();
    EXPECT_FALSE(grid.OpenFor(gsNameEntryEdit1));
}
