// The confirmation board: every yes/no question of the game (quit, leave the game, clear the
// high scores, send a score, try again) and the wait while a score is sent. The question is
// chosen by the game state alone, so one board serves them all.
#pragma once

#include <cstdint>

#include "state/game_state.h"

class TExitMenu {
public:
    uint8_t Item = 0;  // 1 Yes, 2 No
    int Background = 0;

    void Load();
    void Show();
    void Hide();
    // Yes becomes No and No becomes Yes, with the hover sound when sound is on.
    void Toggle();
    // This frame's texts: the question of the state, then the answers (none while sending).
    void Draw(TGameState state);  // the question of that state
    // 1 in the Yes area, 2 in the No area (bounds strict), else 0.
    static uint8_t ItemAt(double x, double y);
};

extern TExitMenu* ExitMenu;
