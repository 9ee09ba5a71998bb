// What each question's answers do.
#include "frame/questions.h"

#include <string>

#include "engine/engine.h"
#include "frame/exit_screen_flow.h"
#include "frame/game_flow.h"
#include "frame/music.h"
#include "frame/online_flow.h"
#include "frame/state_change.h"
#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/main_menu.h"
#include "menus/records_menu.h"
#include "state/program_state.h"
#include "storage/entry_recordings.h"
#include "storage/program_files.h"

namespace {

// This undoes AskToLeaveGame: the board is hidden, and play and the shooting cursor come back.
void ReturnToPlay(TAnswerBy by) {
    iPrintsHide();
    ExitMenu->Hide();
    ChangeState(gsPlaying);
    SetCursorPicture("data\\curshoot.png");
    if (by == TAnswerBy::EnterKey) {
        if (Settings.SoundOn) iSoundPlay(ConvSound, -1);
    } else {
        Game->ResumeHenInterval();
    }
}

// CheckNewRecord decides where the game ends. The menu song starts only when that is the main
// menu; otherwise no song is started here.
void LeaveGame() {
    ExitMenu->Hide();
    CheckNewRecord();
    if (GameState == gsMainMenu) PlayMusic("1");
}

void BackToMainMenu() {
    iPrintsHide();
    ExitMenu->Hide();
    ChangeState(gsMainMenu);
    MainMenu->Show();
}

void BackToRecords() {
    iPrintsHide();
    ExitMenu->Hide();
    ChangeState(gsRecords);
    RecordsMenu->Show();
}

// The table is reset even when writing it fails; the player is told. Recordings of entries no
// longer in the table are dropped after the write.
void ClearRecords() {
    Records = DefaultRecords();
    std::string error;
    if (!WriteRecordsFile(Records, error)) ShowMessage("The high scores could not be saved: " + error);
    DropRecordingsNotIn(Records);
}

// The score stays unsent: back to the menu scene, with the table of scores on top of it.
void LeaveUnsent() {
    iPrintsHide();
    ExitMenu->Hide();
    MainMenu->Show();
    PlayMusic("1");
    ReturnToMenuScene();
    ChangeState(gsRecords);
    RecordsMenu->Show();
}

}  // namespace

// Item 2 is No, so an immediate Enter leaves the program running.
void OpenQuitQuestion() {
    MainMenu->Hide();
    ExitMenu->Item = 2;
    ExitMenu->Show();
    ChangeState(gsConfirmQuit);
}

void AskToLeaveGame(bool fromPlay) {
    ChangeState(gsConfirmLeaveGame);
    ExitMenu->Show();
    SetCursorPicture("data\\cursor.png");
    if (!fromPlay) return;
    Game->HideEggs();
    if (Settings.SoundOn) iSoundStop(ConvSound, 0);
}

// Any answer other than 1 counts as No. Clearing the scores returns to the table whatever the
// answer. The submit and connection-failed questions share their handling: Yes starts a fresh
// submission, which serves as a retry after a failure.
void AnswerQuestion(uint8_t answer, TAnswerBy by) {
    switch (GameState) {
        case gsConfirmQuit:
            if (answer == 1) {
                EnterExitScreen();
            } else {
                BackToMainMenu();
            }
            break;
        case gsConfirmLeaveGame:
            if (answer == 1) {
                LeaveGame();
            } else {
                ReturnToPlay(by);
            }
            break;
        case gsConfirmClearRecords:
            if (answer == 1) ClearRecords();
            BackToRecords();
            break;
        case gsConfirmSubmit:
        case gsConnectFailed:
            if (answer == 1) {
                StartSubmission();
            } else {
                LeaveUnsent();
            }
            break;
        default:
            break;
    }
}
