// The high-score table: the ten best scores over the board, and three items: back to the main
// menu, clear the table, see the table on the score server's web site. An entry whose game was
// recorded is an item too, marked: choosing it plays the game back.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

#include "storage/records.h"

class TRecordsMenu {
public:
    uint8_t Item = 0;  // 1 back, 2 clear, 3 online, riLine1 + rank - 1 an entry
    int Background = 0;
    std::bitset<10> Watchable;  // by rank - 1: the entries whose game can be played back

    void Load();
    // Shows the board; which entries can be played back is looked up now.
    void Show();
    void Hide();
    // Previous item when up, next when not, wrapping round; no sound of its own. The entries that
    // can be played back come first, top to bottom, then the three items.
    void MoveHover(bool up);
    // This frame's texts: the ten lines of the table, then the three items.
    void Draw();
    // The item whose mouse area holds world point (x, y) (bounds strict), or 0.
    static uint8_t ItemAt(double x, double y);
    // The entry that can be played back whose line holds world point (x, y), as an item, or 0.
    uint8_t RecordedEntryAt(double x, double y) const;
};

enum : uint8_t { riBack = 1, riClear = 2, riOnline = 3, riLine1 = 4 };

// One line of the table: the name right-aligned in 10 characters, a space, the score in 6 (a
// longer score widens its field).
std::string RecordLine(const TRecordEntry& entry);

extern TRecordsMenu* RecordsMenu;
