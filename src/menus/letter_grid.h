// The letters on the screen that a pad types with, into the name entry's fields and the
// options' additional text: the three letter rows of the key-name table, and a row of Shift
// (capitals or small letters), Delete and Done. The pad moves the highlight and presses the
// cell under it; the keyboard types as ever beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "state/game_state.h"

enum class TGridAction : uint8_t { None, Typed, Deleted, Shifted, Done };

class TLetterGrid {
public:
    static constexpr int RowCount = 4;                     // three of letters, then the commands
    enum : int { gcShift = 0, gcDelete = 1, gcDone = 2 };  // the columns of the last row

    int Row = 0;
    int Column = 0;
    bool Capitals = true;
    std::optional<TGameState> Field;  // the editing state it types for; none while closed

    // Opens on the field edited in this state, the highlight where it was left.
    void Open(TGameState field);
    void Close();
    [[nodiscard]] bool OpenFor(TGameState state) const { return Field == state; }

    // Moves the highlight by whole cells, wrapping round at the row's ends and the grid's top
    // and bottom; a shorter row takes the nearest column.
    void Move(int columns, int rows);
    // The cell under the highlight pressed: its letter in the grid's case added while text is
    // shorter than capacity, the last character removed, the case switched, or the editing
    // asked to end.
    TGridAction Press(std::string& text, size_t capacity);
    // This frame's grid, its first row at world height top, the highlighted cell in white.
    void Draw(double top) const;

    static int RowLength(int row);
    // What cell (row, column) shows: a letter in the grid's case, or a command's word.
    [[nodiscard]] std::string CellText(int row, int column) const;
};

extern TLetterGrid LetterGrid;
