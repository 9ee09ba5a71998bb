// The restarts that keep the game: the boss key hides the program by starting it again
// minimised, Alt+Enter starts it again in the other display mode; both come back in the same
// state, with a game in progress saved and resumed paused.
#pragma once

#include "frame/interrupt_request.h"
#include "state/game_state.h"

// The states in which a restart saves the game and the next start resumes it.
bool IsResumable(TGameState state);
// The states a restarted program can come back to: a screen of the menus, or a resumable game.
bool IsRestorable(TGameState state);

// Each writes what the next start needs and returns the Interrupt kind that restarts the
// program (ikBossKeyOrMaximize, ikDisplayMode), or none when it could not (the player was told
// why not).
TInterruptRequest RestartHidden();
TInterruptRequest RestartInOtherDisplayMode();
