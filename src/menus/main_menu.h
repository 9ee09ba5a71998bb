// The main menu: six item pictures on the right of the yard, one of them highlighted.
#pragma once

#include <cstdint>

class TMainMenu {
public:
    uint8_t Item = 0;  // 1 Start, 2 Options, 3 Help, 4 Highscores, 5 Web, 6 Exit
    int NormalSprites[6] = {};
    int ActiveSprites[6] = {};

    void Load();
    void Show();
    void Hide();
    // Previous item when up, next when not, wrapping round; the hover sound when sound is on.
    void MoveHover(bool up);
    // The item whose mouse area holds world point (x, y) (bounds strict), or 0.
    static uint8_t ItemAt(double x, double y);
};

enum : uint8_t { miStart = 1, miOptions = 2, miHelp = 3, miHighscores = 4, miWeb = 5, miExit = 6 };

extern TMainMenu* MainMenu;
