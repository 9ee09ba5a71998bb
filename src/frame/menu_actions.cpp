// The main menu's items: Start begins a game, Options and Help open their screens, High scores
// shows the table, Web restarts the program to open the more-games link, Exit asks whether to
// quit. The options' rows, the help pages' items, the table's items and the name entry's.
#include "frame/menu_actions.h"

#include <string>

#include "engine/engine.h"
#include "frame/game_flow.h"
#include "frame/game_recording.h"
#include "frame/music.h"
#include "frame/questions.h"
#include "frame/state_change.h"
#include "frame/watch_flow.h"
#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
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
    ChangeState(gsConfirmSubmit);
    std::string error;
    if (!WriteRecordsFile(Records, error)) ShowMessage("The high scores could not be saved: " + error);
    KeepRecordingOf(Records.Entry(NewRecordRank));
    RecordInputMenu->Hide();
    ExitMenu->Show();
}

void BackToMainMenu() {
    iPrintsHide();
    ChangeState(gsMainMenu);
    MainMenu->Show();
}

void AbandonTheScore() {
    PlayMusic("1");
    iPrintsHide();
    RecordInputMenu->Hide();
    ReturnToMenuScene();
}

}  // namespace

TInterruptRequest ChooseMainMenuItem(uint8_t item) {
    switch (item) {
        case miStart:
            StartGame();
            break;
        case miOptions:
            MainMenu->Hide();
            OptMenu->Show();
            EditedSettings = Settings;
            ChangeState(gsOptions);
            break;
        case miHelp:
            MainMenu->Hide();
            HelpMenu->Show();
            ChangeState(gsHelp);
            break;
        case miHighscores:
            MainMenu->Hide();
            RecordsMenu->Show();
            ChangeState(gsRecords);
            break;
        case miWeb:
            // The new instance starts minimised, back on the main menu, and opens "moregames.url".
            if (WriteRestartRecord(false, true, false)) return ikWebLink;
            break;
        case miExit:
            OpenQuitQuestion();
            break;
        default:
            break;
    }
    return {};
}

TInterruptRequest ChooseOptionsRow(uint8_t row) {
    switch (row) {
        case orDisplay:
        case orSound:
        case orMusic:
            OptMenu->FlipRow();
            break;
        case orAddText:
            ChangeState(gsOptionsEditName);
            break;
        case orBossKey:
            ChangeState(gsOptionsWaitKey);
            break;
        case orApply:
            return ApplyOptions();
        case orCancel:
            CancelOptions();
            break;
        default:
            break;
    }
    return {};
}

TInterruptRequest ApplyOptions() {
    const TSettings before = Settings;
    std::string error;
    if (!WriteSettingsFile(EditedSettings, error)) ShowMessage("The settings could not be saved: " + error);
    Settings = EditedSettings;
    if (before.MusicOn && !Settings.MusicOn) StopMusic();
    if (!before.MusicOn && Settings.MusicOn) PlayMusic("1");
    const bool restart = OptMenu->ModeChanged;
    OptMenu->Hide();
    BackToMainMenu();
    if (restart) return ikDisplayMode;
    return {};
}

void CancelOptions() {
    OptMenu->Hide();
    BackToMainMenu();
}

void ChooseHelpItem(uint8_t item) {
    switch (item) {
        case 1:
            HelpMenu->TurnPage(true);
            break;
        case 2:
            HelpMenu->TurnPage(false);
            break;
        case 3:
            HelpMenu->Hide();
            BackToMainMenu();
            break;
        default:
            break;
    }
}

TInterruptRequest ChooseRecordsItem(uint8_t item) {
    switch (item) {
        case riBack:
            RecordsMenu->Hide();
            BackToMainMenu();
            break;
        case riClear:
            iPrintsHide();
            RecordsMenu->Hide();
            ChangeState(gsConfirmClearRecords);
            ExitMenu->Item = 2;
            ExitMenu->Show();
            break;
        case riOnline:
            // The new instance starts minimised, back on this table, and opens the online one.
            if (WriteRestartRecord(false, false, true)) return ikWebLink;
            break;
        default:
            if (item >= riLine1 && item < riLine1 + 10) WatchEntry(item - riLine1 + 1);
            break;
    }
    return {};
}

void ChooseNameEntryItem(uint8_t item) {
    switch (item) {
        case niName:
            ChangeState(gsNameEntryEdit1);
            break;
        case niAddText:
            ChangeState(gsNameEntryEdit2);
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
