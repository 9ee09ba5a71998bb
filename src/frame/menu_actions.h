// What choosing an item of a screen does: the main menu, the options, the help pages, the
// high-score table, the name entry.
#pragma once

#include <cstdint>

#include "frame/interrupt_request.h"

// Those that can restart the program return the Interrupt kind that does it (or none); the
// frame loop makes it.

// Item 1..6 of the main menu; 0 does nothing. Web restarts the program (ikWebLink).
TInterruptRequest ChooseMainMenuItem(uint8_t item);

// Item 1..3 of the high-score table: back, clear, online (ikWebLink).
TInterruptRequest ChooseRecordsItem(uint8_t item);

// Item 1..4 of the name entry: edit the name, edit the additional text, OK, Cancel.
void ChooseNameEntryItem(uint8_t item);

// Enter on a row of the options: rows 1 to 3 flip, 4 edits the additional text, 5 waits for a
// new boss key, 6 applies, 7 cancels.
TInterruptRequest ChooseOptionsRow(uint8_t row);
// The edited settings become the settings, written to their file; sound and music follow at
// once, and a new display mode restarts the program (ikDisplayMode).
TInterruptRequest ApplyOptions();
// The edited settings are dropped.
void CancelOptions();

// Item 1..3 of the help pages: the previous page, the next page, back to the main menu.
void ChooseHelpItem(uint8_t item);
