// The keyboard, once a frame before the mouse: the boss key and Alt+Enter in every state, then
// the keys of the state, tested in a fixed order, several of them able to act in one frame. A
// game controller acts beside the keys: its D-pad and stick as the arrows, A as Enter, B as
// Escape (frame/pad_keys.h), and in play A fires as Ctrl does and Start pauses as P does.
#pragma once

#include "frame/interrupt_request.h"

// Returns the restarts the keys asked for (the Interrupt kinds), which the frame loop then
// makes.
TInterruptRequest KeyboardDispatch();

// Forgets the keys seen held: a new run of the program must see each combination let go before
// it acts on it. The pad's stick and the gun's steering start afresh too.
void ResetKeyboardDispatch();
