// The exit screen after the player confirmed quitting: made anew on each entry, run alone in
// its frames, and the program's end when its exit button is used.
#pragma once

#include "frame/interrupt_request.h"

void EnterExitScreen();
// The exit screen's frame: its update, the keys and a pad (arrows or Tab move the highlight over
// the buttons, Enter or A presses it, Escape or B highlights the exit once it works) and its
// drawing; it asks for ikExitButton when its exit button ends the program.
TInterruptRequest RunExitScreen();
