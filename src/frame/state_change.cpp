// Every change of the game state passes here.
#include "frame/state_change.h"

#include "state/program_state.h"

void ChangeState(TGameState state) { GameState = state; }

void ApplyStateRequest(const TStateRequest& request) {
    if (request) ChangeState(*request);
}
