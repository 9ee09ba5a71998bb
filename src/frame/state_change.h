// The one place that sets GameState. The screens report the state they ask for (a
// TStateRequest, which the frame applies where the screen returned it); the frame's own flows
// call ChangeState. Either way the change takes effect at once, in the same frame.
#pragma once

#include "state/game_state.h"

void ChangeState(TGameState state);
// Applies a screen's request, if it made one.
void ApplyStateRequest(const TStateRequest& request);
