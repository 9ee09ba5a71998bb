// The high-score table: the ten best scores over the board, and three items: back to the main
// menu, clear the table, see the table on the score server's web site.
#pragma once

#include <cstdint>
#include <string>

#include "storage/records.h"

class TRecordsMenu {
public:
    uint8_t Item = 0;  // 1 back, 2 clear, 3 online
    int Background = 0;

    void Load();
    void Show();
    void Hide();
    // Previous item when up, next when not, wrapping round; no sound of its own.
    void MoveHover(bool up);
    // This frame's texts: the ten lines of the table, then the three items.
    void Draw();
    // The item whose mouse area holds world point (x, y) (bounds strict), or 0.
    static uint8_t ItemAt(double x, double y);
};

enum : uint8_t { riBack = 1, riClear = 2, riOnline = 3 };

// One line of the table: the name right-aligned in 10 characters, a space, the score in 6 (a
// longer score widens its field).
std::string RecordLine(const TRecordEntry& entry);

extern TRecordsMenu* RecordsMenu;
