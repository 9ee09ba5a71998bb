// The mouse, twice a frame: the hover pass moves the drawn cursor and highlights what lies under
// it when it has moved; the click pass acts on a left click.
#pragma once

void HoverPass();
void ClickPass();

// Forgets the previous hover position (a new run of the program starts at (0, 0)).
void ResetHoverPosition();
