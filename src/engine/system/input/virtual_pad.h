// A pad for the tests of the real program: when COOPWARD_TEST_VIRTUAL_PAD names a file, the
// engine attaches one of SDL's virtual game controllers as it opens, and each frame carries out
// the lines a test has added to that file since:
//
//   button NAME 0|1    a button up or down (SDL's names: a, b, start, dpup, dpleft, ...)
//   axis NAME VALUE    a stick or trigger (leftx, lefty, ...; -32768 .. 32767)
//   wait N             the lines after it are carried out N frames later
//   unplug, plug       the pad goes away, and comes back as a new pad
//
// Lines the engine cannot read are reported on standard error and skipped. The pad goes through
// SDL's own controller events like any other; without the variable none of this exists.
#pragma once

// Once, as the engine opens its window: attaches the pad if the variable asks for it.
void StartVirtualPad();
// Once a frame, before the events are read.
void StepVirtualPad();
