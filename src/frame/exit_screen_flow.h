// The exit screen after the player confirmed quitting: made anew on each entry, run alone in
// its frames, and the program's end when its exit button is used.
#pragma once

void EnterExitScreen();
// The exit screen's frame: its update and drawing, and the end of the program when chosen.
void RunExitScreen();
