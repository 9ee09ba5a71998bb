// What each question's answers do.
#include "frame/questions.h"

#include "engine/engine.h"
#include "frame/exit_screen_flow.h"
#include "frame/game_flow.h"
#include "frame/music.h"
#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/main_menu.h"
#include "state/program_state.h"

namespace {

void ReturnToPlay(TAnswerBy by) {
    iPrintsHide();
    ExitMenu->Hide();
    GameState = gsPlaying;
    SetCursorPicture("data\\curshoot.png");
    if (by == TAnswerBy::EnterKey) {
        if (Settings.SoundOn) iSoundPlay(ConvSound, -1);
    } else {
        Game->ResumeHenInterval();
    }
}

void LeaveGame() {
    ExitMenu->Hide();
    CheckNewRecord();
    if (GameState == gsMainMenu) PlayMusic("1");
}

void BackToMainMenu() {
    iPrintsHide();
    ExitMenu->Hide();
    GameState = gsMainMenu;
    MainMenu->Show();
}

}  // namespace

void OpenQuitQuestion() {
    MainMenu->Hide();
    ExitMenu->Item = 2;
    ExitMenu->Show();
    GameState = gsConfirmQuit;
}

void AskToLeaveGame(bool fromPlay) {
    GameState = gsConfirmLeaveGame;
    ExitMenu->Show();
    SetCursorPicture("data\\cursor.png");
    if (!fromPlay) return;
    Game->HideEggs();
    if (Settings.SoundOn) iSoundStop(ConvSound, 0);
}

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
        default:
            break;
    }
}
