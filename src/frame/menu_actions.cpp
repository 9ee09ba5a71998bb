// The main menu's items: Start begins a game, Web restarts the program to open the more-games
// link, Exit asks whether to quit.
#include "frame/menu_actions.h"

#include "frame/game_flow.h"
#include "frame/main_form.h"
#include "frame/questions.h"
#include "menus/main_menu.h"

void ChooseMainMenuItem(uint8_t item) {
    switch (item) {
        case miStart:
            StartGame();
            break;
        case miWeb:
            // The new instance starts minimised, back on the main menu, and opens "moregames.url".
            if (WriteRestartRecord(false, true, false)) MainForm->Interrupt(4);
            break;
        case miExit:
            OpenQuitQuestion();
            break;
        default:
            break;
    }
}
