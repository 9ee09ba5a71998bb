// A game controller read as the few keys the screens answer to: the D-pad and the left stick
// as the arrows, A as Enter, B as Escape. Only the dispatch's navigation asks this, beside the
// keys themselves; the boss key, Alt+Enter and the typing read the keyboard alone, so a pad
// can never be taken for a typed letter or a captured boss key.
#pragma once

// Once a frame, before any PadKeyClick: the stick's pushes of this frame.
void ReadPadKeys();
// The pad clicked what stands for this key in this frame (KeyUp, KeyDown, KeyLeft, KeyRight,
// KeyEnter, KeyEscape; false for any other key).
bool PadKeyClick(int key);
// Forgets the stick's pushes (a new run of the program).
void ResetPadKeys();
