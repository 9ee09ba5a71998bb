// What choosing a main menu item does.
#pragma once

#include <cstdint>

// Item 1..6 of the main menu; 0 does nothing.
void ChooseMainMenuItem(uint8_t item);
