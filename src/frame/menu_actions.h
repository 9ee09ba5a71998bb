// What choosing an item of a screen does: the main menu, the high-score table, the name entry.
#pragma once

#include <cstdint>

// Item 1..6 of the main menu; 0 does nothing.
void ChooseMainMenuItem(uint8_t item);

// Item 1..3 of the high-score table: back, clear, online.
void ChooseRecordsItem(uint8_t item);

// Item 1..4 of the name entry: edit the name, edit the additional text, OK, Cancel.
void ChooseNameEntryItem(uint8_t item);
