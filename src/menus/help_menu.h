// The help screen: six pages of instructions over the board, one at a time, and three items
// below them: previous page, next page, back to the main menu.
#pragma once

#include <cstdint>

class THelpMenu {
public:
    uint8_t Item = 0;  // 1 previous page, 2 next page, 3 back
    uint8_t Page = 0;  // 1..6
    int Background = 0;
    int Pages[6] = {};  // by page, from page 1

    void Load();
    // Every visit starts on page 1.
    void Show();
    void Hide();
    // Previous item when up, next when not, wrapping round; no sound of its own.
    void MoveHover(bool up);
    // The previous page when back, the next when not, wrapping round; only that page is shown.
    void TurnPage(bool back);
    // This frame's texts: the three items.
    void Draw();
    // The item whose mouse area holds world point (x, y) (bounds strict), or 0.
    static uint8_t ItemAt(double x, double y);
};

enum : uint8_t { hiPrevious = 1, hiNext = 2, hiBack = 3 };

extern THelpMenu* HelpMenu;
