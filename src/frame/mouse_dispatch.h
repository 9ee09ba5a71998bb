// The mouse, twice a frame: the hover pass moves the drawn cursor and highlights what lies under
// it when it has moved; the click pass acts on a left click.
#pragma once

#include "frame/interrupt_request.h"

void HoverPass();
// Returns the restart the click asked for (an Interrupt kind), which the frame loop then makes.
TInterruptRequest ClickPass();

// Forgets the previous hover position (a new run of the program starts at (0, 0)).
void ResetHoverPosition();
