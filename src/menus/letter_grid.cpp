// The letter grid's cells, highlight, presses and drawing.
#include "menus/letter_grid.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "menus/key_names.h"
#include "menus/typing.h"
#include "state/program_state.h"
#include "state/wording.h"

// The one grid both the name entry and the options use; Open changes only Field, so the highlight
// and the case stay as they were left from one opening to the next.
TLetterGrid LetterGrid;

namespace {

// The key codes the letter rows start at; each row runs while the key-name table has letters.
constexpr int RowFirstKey[] = {16, 30, 44};
// In the column order of gcShift, gcDelete and gcDone, which Press switches on.
constexpr const char* Commands[] = {LetterGridShiftWord, LetterGridDeleteWord, LetterGridDoneWord};
constexpr int CommandCount = 3;

constexpr double CellWidth = 0.9;
constexpr double RowHeight = 1.1;
constexpr double LetterScale = 0.45;
constexpr double CommandX[] = {-5.2, -1.3, 3.0};  // each word's start, a space after the one before

}  // namespace

// A letter row counts keys from its first code until KeyLetter gives 0. For example, row 0 runs
// over codes 16..27 and stops at 28, so it has 12 cells. Row 1 has 11 and row 2 has 9. The command
// row has 3, and a row out of range has 0.
int TLetterGrid::RowLength(int row) {
    if (row < 0 || row >= RowCount) return 0;
    if (row == RowCount - 1) return CommandCount;
    int length = 0;
    while (KeyLetter(RowFirstKey[row] + length) != 0) length++;
    return length;
}

std::string TLetterGrid::CellText(int row, int column) const {
    if (column < 0 || column >= RowLength(row)) return "";
    if (row == RowCount - 1) return Commands[column];
    const char capital = KeyLetter(RowFirstKey[row] + column);
    // The small letter is the capital + 32, worked on unsigned char so the sum wraps within the
    // byte.
    return std::string(1, Capitals ? capital : static_cast<char>(static_cast<unsigned char>(capital) + 32));
}

void TLetterGrid::Open(TGameState field) { Field = field; }

void TLetterGrid::Close() { Field.reset(); }

void TLetterGrid::Move(int columns, int rows) {
    if (rows != 0) {
        // Adding RowCount before the second modulo keeps a negative sum in range: Row 0 moved by
        // -1 gives (-1 % 4 + 4) % 4 = 3.
        Row = ((Row + rows) % RowCount + RowCount) % RowCount;
        // A shorter row clamps the column to its last cell. For example, column 11 in row 0
        // becomes column 8 in row 2. Each row has at least 3 cells, so the modulo below never
        // divides by 0.
        Column = std::min(Column, RowLength(Row) - 1);
    }
    const int length = RowLength(Row);
    Column = ((Column + columns) % length + length) % length;
}

TGridAction TLetterGrid::Press(std::string& text, size_t capacity) {
    if (Row < RowCount - 1) {
        // A letter is reported as Typed even when the text is full and nothing was added.
        if (text.size() < capacity) text += CellText(Row, Column);
        return TGridAction::Typed;
    }
    switch (Column) {
        case gcShift:
            Capitals = !Capitals;
            return TGridAction::Shifted;
        case gcDelete:
            // Delete goes through the keyboard's Backspace path, which removes the last character
            // only if there is one.
            TypeInto(text, KeyBackspace, capacity);
            return TGridAction::Deleted;
        default:
            return TGridAction::Done;
    }
}

void TLetterGrid::Draw(double top) const {
    for (int row = 0; row < RowCount; row++) {
        const double y = top - row * RowHeight;
        const int length = RowLength(row);
        for (int column = 0; column < length; column++) {
            if (row == Row && column == Column) {
                iPrintColorSet(1, 1, 1, 1);
            } else {
                iPrintColorSet(0, 0, 0, 1);
            }
            // Each letter row centred on the board; the commands at their own places.
            const double x =
                row == RowCount - 1 ? CommandX[column] : CellWidth * (column - length / 2.0) + 0.1;
            iPrint(CellText(row, column).c_str(), V2(x, y), V2(LetterScale, LetterScale), 0.1f, GameFont);
        }
    }
}
