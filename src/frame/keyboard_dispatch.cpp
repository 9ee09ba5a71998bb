// Keys by game state.
#include "frame/keyboard_dispatch.h"

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "frame/game_flow.h"
#include "frame/menu_actions.h"
#include "frame/questions.h"
#include "frame/restarts.h"
#include "gameplay/game.h"
#include "gameplay/missile.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "state/program_state.h"

namespace {

// A restart acts once per press: the key (or Alt+Enter) must have been seen up since it last
// acted, and since the program started (a key still held from the previous run is no press).
bool BossKeyArmed = false;
bool AltEnterArmed = false;

bool Down(int code) { return iKeyDown(code) != 0; }
bool Clicked(int code) { return iKeyClick(code) != 0; }

bool ShiftHeld() { return Down(KeyLeftShift) || Down(KeyRightShift); }
bool AltHeld() { return Down(KeyLeftAlt) || Down(KeyRightAlt); }
bool CtrlHeld() { return Down(KeyLeftCtrl) || Down(KeyRightCtrl); }

bool ArrowClicked() { return Clicked(KeyUp) || Clicked(KeyDown) || Clicked(KeyLeft) || Clicked(KeyRight); }
bool PauseKeyClicked() { return Clicked(KeySpace) || Clicked(KeyP) || Clicked(KeyPause); }

// True when it asked for a restart.
bool BossKey() {
    const int key = Settings.BossKey;
    const bool pressed = Clicked(key) && BossKeyArmed;
    if (!Down(key)) BossKeyArmed = true;
    if (!pressed) return false;
    if (ShiftHeld() != Settings.BossShift || AltHeld() != Settings.BossAlt || CtrlHeld() != Settings.BossCtrl)
        return false;
    BossKeyArmed = false;
    if (GameState == gsOptionsWaitKey) {
        GameState = gsOptions;
        return false;
    }
    if (GameState == gsLifeLost || GameState == gsGameOverSnake) return false;
    return RestartHidden();
}

// True when it asked for a restart.
bool AltEnter() {
    const bool held = AltHeld() && Down(KeyEnter);
    if (!held) {
        AltEnterArmed = true;
        return false;
    }
    if (!AltEnterArmed) return false;
    AltEnterArmed = false;
    return RestartInOtherDisplayMode();
}

void MainMenuKeys() {
    if (Clicked(KeyEscape)) OpenQuitQuestion();
    for (const bool up : {true, false}) {
        if (!Clicked(up ? KeyUp : KeyDown)) continue;
        MainMenu->MoveHover(up);
        MainMenu->Hide();
        MainMenu->Show();
    }
    if (Clicked(KeyEnter)) ChooseMainMenuItem(MainMenu->Item);
}

void PauseGame() {
    GamePaused = true;
    GameState = gsPaused;
    if (Settings.SoundOn) iSoundStop(ConvSound, 0);
}

void ResumeGame() {
    iPrintsHide();
    Game->ResumeHenInterval();
    GamePaused = false;
    GameState = gsPlaying;
    Game->RestartBonusInterval();
    if (Settings.SoundOn) iSoundPlay(ConvSound, -1);
}

void PlayingKeys() {
    if (Clicked(KeyEscape)) AskToLeaveGame(true);
    if (Clicked(KeyLeftCtrl) || Clicked(KeyRightCtrl)) Game->Missile->Fire();
    if (PauseKeyClicked()) PauseGame();
}

void PausedKeys() {
    if (Clicked(KeyEscape)) AskToLeaveGame(false);
    if (!PauseKeyClicked()) return;
    if (!GamePaused) {
        GamePaused = true;
    } else {
        ResumeGame();
    }
}

void QuestionKeys() {
    if (ArrowClicked()) ExitMenu->Toggle();
    if (Clicked(KeyEnter)) AnswerQuestion(ExitMenu->Item, TAnswerBy::EnterKey);
    if (Clicked(KeyEscape)) AnswerQuestion(2, TAnswerBy::EscapeKey);
}

void PlayHoverSound() {
    if (Settings.SoundOn) iSoundPlayNow(MenuChangeSound, 0);
}

void OptionsKeys() {
    for (const bool up : {true, false}) {
        if (!Clicked(up ? KeyUp : KeyDown)) continue;
        OptMenu->MoveHover(up);
        PlayHoverSound();
    }
    if (Clicked(KeyLeft) || Clicked(KeyRight)) OptMenu->FlipRow();
    if (Clicked(KeyEnter)) ChooseOptionsRow(OptMenu->Item);
    if (Clicked(KeyEscape)) CancelOptions();
}

void HelpKeys() {
    for (const bool up : {true, false}) {
        if (!(Clicked(up ? KeyUp : KeyDown) || Clicked(up ? KeyLeft : KeyRight))) continue;
        HelpMenu->MoveHover(up);
        PlayHoverSound();
    }
    if (Clicked(KeyEnter)) ChooseHelpItem(HelpMenu->Item);
    if (Clicked(KeyEscape)) ChooseHelpItem(3);
}

void RecordsKeys() {
    for (const bool up : {true, false}) {
        if (!Clicked(up ? KeyUp : KeyDown)) continue;
        RecordsMenu->MoveHover(up);
        PlayHoverSound();
    }
    if (Clicked(KeyEnter)) ChooseRecordsItem(RecordsMenu->Item);
    if (Clicked(KeyEscape)) ChooseRecordsItem(riBack);
}

// Editing a field takes the typing keys; Enter and Escape act only when no field is edited.
void NameEntryKeys() {
    const bool editing = GameState != gsNameEntry;
    for (const bool up : {true, false}) {
        if (!Clicked(up ? KeyUp : KeyDown)) continue;
        RecordInputMenu->MoveHover(up);
        PlayHoverSound();
    }
    if (editing) {
        RecordInputMenu->Type();
        return;
    }
    if (Clicked(KeyEnter)) ChooseNameEntryItem(RecordInputMenu->Item);
    if (Clicked(KeyEscape)) ChooseNameEntryItem(niCancel);
}

void GameOverKeys() {
    if (!Clicked(KeyEscape)) return;
    Timer7.Disable();
    CheckNewRecord();
}

}  // namespace

void ResetKeyboardDispatch() {
    BossKeyArmed = false;
    AltEnterArmed = false;
}

void KeyboardDispatch() {
    const bool bossRestart = BossKey();
    const bool modeRestart = AltEnter();
    // The program is ending: the keys of that press (the Enter of Alt+Enter above all) are not
    // also a choice on the screen.
    if (bossRestart || modeRestart) return;
    switch (GameState) {
        case gsMainMenu:
            MainMenuKeys();
            break;
        case gsPlaying:
            PlayingKeys();
            break;
        case gsPaused:
            PausedKeys();
            break;
        case gsConfirmQuit:
        case gsConfirmClearRecords:
        case gsConfirmLeaveGame:
        case gsConfirmSubmit:
        case gsConnectFailed:
            QuestionKeys();
            break;
        case gsGameOver:
            GameOverKeys();
            break;
        case gsOptions:
            OptionsKeys();
            break;
        case gsOptionsEditName:
            OptMenu->TypeAddText();
            break;
        case gsOptionsWaitKey:
            OptMenu->CaptureBossKey();
            break;
        case gsHelp:
            HelpKeys();
            break;
        case gsRecords:
            RecordsKeys();
            break;
        case gsNameEntry:
        case gsNameEntryEdit1:
        case gsNameEntryEdit2:
            NameEntryKeys();
            break;
        default:
            break;
    }
}
