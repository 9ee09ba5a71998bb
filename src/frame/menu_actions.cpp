// The main menu's items: Start begins a game, High scores shows the table, Web restarts the
// program to open the more-games link, Exit asks whether to quit. The table's items and the
// name entry's.
#include "frame/menu_actions.h"

#include <string>

#include "engine/engine.h"
#include "frame/game_flow.h"
#include "frame/main_form.h"
#include "frame/music.h"
#include "frame/questions.h"
#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/main_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "state/program_state.h"
#include "storage/program_files.h"

namespace {

// The score goes into the table at its place, the additional text into the settings (saved
// with them next time), and the player is asked whether to send it.
void RecordTheScore() {
    InsertRecord(Records, NewRecordRank, RecordInputMenu->Name, Game->Score);
    Settings.AddText = RecordInputMenu->AddText;
    GameState = gsConfirmSubmit;
    std::string error;
    if (!WriteRecordsFile(Records, error)) ShowMessage("The high scores could not be saved: " + error);
    RecordInputMenu->Hide();
    ExitMenu->Show();
}

void AbandonTheScore() {
    PlayMusic("1");
    iPrintsHide();
    RecordInputMenu->Hide();
    ReturnToMenuScene();
}

}  // namespace

void ChooseMainMenuItem(uint8_t item) {
    switch (item) {
        case miStart:
            StartGame();
            break;
        case miHighscores:
            MainMenu->Hide();
            RecordsMenu->Show();
            GameState = gsRecords;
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

void ChooseRecordsItem(uint8_t item) {
    switch (item) {
        case riBack:
            iPrintsHide();
            RecordsMenu->Hide();
            GameState = gsMainMenu;
            MainMenu->Show();
            break;
        case riClear:
            iPrintsHide();
            RecordsMenu->Hide();
            GameState = gsConfirmClearRecords;
            ExitMenu->Item = 2;
            ExitMenu->Show();
            break;
        case riOnline:
            // The new instance starts minimised, back on this table, and opens the online one.
            if (WriteRestartRecord(false, false, true)) MainForm->Interrupt(4);
            break;
        default:
            break;
    }
}

void ChooseNameEntryItem(uint8_t item) {
    switch (item) {
        case niName:
            GameState = gsNameEntryEdit1;
            break;
        case niAddText:
            GameState = gsNameEntryEdit2;
            break;
        case niOk:
            RecordTheScore();
            break;
        case niCancel:
            AbandonTheScore();
            break;
        default:
            break;
    }
}
