// Keys by game state.
#include "frame/keyboard_dispatch.h"

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "engine/pad_codes.h"
#include "frame/game_flow.h"
#include "frame/gun_steering.h"
#include "frame/menu_actions.h"
#include "frame/pad_keys.h"
#include "frame/questions.h"
#include "frame/restarts.h"
#include "frame/state_change.h"
#include "gameplay/game.h"
#include "gameplay/missile.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/letter_grid.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "menus/typing.h"
#include "state/program_state.h"
#include "storage/settings.h"

namespace {

// A restart acts once per press: the key (or Alt+Enter) must have been seen up since it last
// acted, and since the program started (a key still held from the previous run is no press).
bool BossKeyArmed = false;
bool AltEnterArmed = false;

bool Down(int code) { return iKeyDown(code) != 0; }
bool Clicked(int code) { return iKeyClick(code) != 0; }

// The screens' navigation: the key, or what stands for it on a pad.
bool Pressed(int code) { return Clicked(code) || PadKeyClick(code); }
bool PadClicked(int button) { return iPadButtonClick(button) != 0; }

bool ShiftHeld() { return Down(KeyLeftShift) || Down(KeyRightShift); }
bool AltHeld() { return Down(KeyLeftAlt) || Down(KeyRightAlt); }
bool CtrlHeld() { return Down(KeyLeftCtrl) || Down(KeyRightCtrl); }

bool ArrowClicked() { return Pressed(KeyUp) || Pressed(KeyDown) || Pressed(KeyLeft) || Pressed(KeyRight); }
bool PauseKeyClicked() {
    return Clicked(KeySpace) || Clicked(KeyP) || Clicked(KeyPause) || PadClicked(PadStart);
}

// The restart it asks for, if any.
TInterruptRequest BossKey() {
    const int key = Settings.BossKey;
    const bool pressed = Clicked(key) && BossKeyArmed;
    if (!Down(key)) BossKeyArmed = true;
    if (!pressed) return {};
    if (ShiftHeld() != Settings.BossShift || AltHeld() != Settings.BossAlt || CtrlHeld() != Settings.BossCtrl)
        return {};
    BossKeyArmed = false;
    if (GameState == gsOptionsWaitKey) {
        ChangeState(gsOptions);
        return {};
    }
    if (GameState == gsLifeLost || GameState == gsGameOverSnake) return {};
    return RestartHidden();
}

// The restart it asks for, if any.
TInterruptRequest AltEnter() {
    const bool held = AltHeld() && Down(KeyEnter);
    if (!held) {
        AltEnterArmed = true;
        return {};
    }
    if (!AltEnterArmed) return {};
    AltEnterArmed = false;
    return RestartInOtherDisplayMode();
}

TInterruptRequest MainMenuKeys() {
    if (Pressed(KeyEscape)) OpenQuitQuestion();
    for (const bool up : {true, false}) {
        if (!Pressed(up ? KeyUp : KeyDown)) continue;
        MainMenu->MoveHover(up);
        MainMenu->Hide();
        MainMenu->Show();
    }
    if (Pressed(KeyEnter)) return ChooseMainMenuItem(MainMenu->Item);
    return {};
}

void PauseGame() {
    GamePaused = true;
    ChangeState(gsPaused);
    if (Settings.SoundOn) iSoundStop(ConvSound, 0);
}

void ResumeGame() {
    iPrintsHide();
    Game->ResumeHenInterval();
    GamePaused = false;
    ChangeState(gsPlaying);
    Game->RestartBonusInterval();
    if (Settings.SoundOn) iSoundPlay(ConvSound, -1);
}

void PlayingKeys() {
    if (Pressed(KeyEscape)) AskToLeaveGame(true);
    if (Clicked(KeyLeftCtrl) || Clicked(KeyRightCtrl) || PadClicked(PadA)) Game->Missile->Fire();
    if (PauseKeyClicked()) PauseGame();
}

void PausedKeys() {
    if (Pressed(KeyEscape)) AskToLeaveGame(false);
    if (!PauseKeyClicked()) return;
    if (!GamePaused) {
        GamePaused = true;
    } else {
        ResumeGame();
    }
}

void QuestionKeys() {
    if (ArrowClicked()) ExitMenu->Toggle();
    if (Pressed(KeyEnter)) AnswerQuestion(ExitMenu->Item, TAnswerBy::EnterKey);
    if (Pressed(KeyEscape)) AnswerQuestion(2, TAnswerBy::EscapeKey);
}

void PlayHoverSound() {
    if (Settings.SoundOn) iSoundPlayNow(MenuChangeSound, 0);
}

// A pad on a field being edited types through the letter grid: its A opens the grid; while it
// is open the D-pad and the stick move in it, A presses the highlighted cell, B deletes the last
// character, and Done or Start end the editing (to state done, as Enter does). True while the
// grid takes the pad, so the screen's own navigation is left to the keys.
bool PadTyping(std::string& text, size_t capacity, TGameState done) {
    if (!LetterGrid.OpenFor(GameState)) {
        if (!PadKeyClick(KeyEnter)) return false;
        LetterGrid.Open(GameState);
        return true;
    }
    const int columns = (PadKeyClick(KeyRight) ? 1 : 0) - (PadKeyClick(KeyLeft) ? 1 : 0);
    const int rows = (PadKeyClick(KeyDown) ? 1 : 0) - (PadKeyClick(KeyUp) ? 1 : 0);
    if (columns != 0 || rows != 0) {
        LetterGrid.Move(columns, rows);
        PlayHoverSound();
    }
    bool finished = PadClicked(PadStart);
    if (PadKeyClick(KeyEnter)) finished |= LetterGrid.Press(text, capacity) == TGridAction::Done;
    if (PadKeyClick(KeyEscape)) TypeInto(text, KeyBackspace, capacity);
    if (finished) {
        LetterGrid.Close();
        ChangeState(done);
    }
    return true;
}

TInterruptRequest OptionsKeys() {
    for (const bool up : {true, false}) {
        if (!Pressed(up ? KeyUp : KeyDown)) continue;
        OptMenu->MoveHover(up);
        PlayHoverSound();
    }
    if (Pressed(KeyLeft) || Pressed(KeyRight)) OptMenu->FlipRow();
    TInterruptRequest restart;
    if (Pressed(KeyEnter)) restart = ChooseOptionsRow(OptMenu->Item);
    // The pad's A that starts editing the additional text opens the letter grid with it.
    if (PadKeyClick(KeyEnter) && GameState == gsOptionsEditName) LetterGrid.Open(gsOptionsEditName);
    if (Pressed(KeyEscape)) CancelOptions();
    return restart;
}

void OptionsTypingKeys() {
    if (PadTyping(EditedSettings.AddText, AddTextCapacity, gsOptions) && GameState != gsOptionsEditName)
        return;
    ApplyStateRequest(OptMenu->TypeAddText());
}

void HelpKeys() {
    for (const bool up : {true, false}) {
        if (!(Pressed(up ? KeyUp : KeyDown) || Pressed(up ? KeyLeft : KeyRight))) continue;
        HelpMenu->MoveHover(up);
        PlayHoverSound();
    }
    if (Pressed(KeyEnter)) ChooseHelpItem(HelpMenu->Item);
    if (Pressed(KeyEscape)) ChooseHelpItem(3);
}

TInterruptRequest RecordsKeys() {
    for (const bool up : {true, false}) {
        if (!Pressed(up ? KeyUp : KeyDown)) continue;
        RecordsMenu->MoveHover(up);
        PlayHoverSound();
    }
    TInterruptRequest restart;
    if (Pressed(KeyEnter)) restart = ChooseRecordsItem(RecordsMenu->Item);
    if (Pressed(KeyEscape)) restart |= ChooseRecordsItem(riBack);
    return restart;
}

// Editing a field takes the typing keys; Enter and Escape act only when no field is edited.
// While the letter grid is open the pad types with it and only the keys move between the items.
void NameEntryKeys() {
    const bool editing = GameState != gsNameEntry;
    std::string* text = GameState == gsNameEntryEdit1   ? &RecordInputMenu->Name
                        : GameState == gsNameEntryEdit2 ? &RecordInputMenu->AddText
                                                        : nullptr;
    const bool padTyping = text && PadTyping(*text, NameEntryCapacity, gsNameEntry);
    for (const bool up : {true, false}) {
        const int key = up ? KeyUp : KeyDown;
        if (!(padTyping ? Clicked(key) : Pressed(key))) continue;
        ApplyStateRequest(RecordInputMenu->MoveHover(up));
        PlayHoverSound();
    }
    if (editing) {
        if (GameState != gsNameEntry) ApplyStateRequest(RecordInputMenu->Type(GameState));
        return;
    }
    if (Pressed(KeyEnter)) ChooseNameEntryItem(RecordInputMenu->Item);
    if (Pressed(KeyEscape)) ChooseNameEntryItem(niCancel);
}

void GameOverKeys() {
    if (!Pressed(KeyEscape)) return;
    GameOverPictureTimer.Disable();
    CheckNewRecord();
}

}  // namespace

void ResetKeyboardDispatch() {
    BossKeyArmed = false;
    AltEnterArmed = false;
    ResetPadKeys();
    ResetGunSteering();
    LetterGrid = TLetterGrid();
}

TInterruptRequest KeyboardDispatch() {
    ReadPadKeys();
    TInterruptRequest restarts = BossKey();
    restarts |= AltEnter();
    // The program is ending: the keys of that press (the Enter of Alt+Enter above all) are not
    // also a choice on the screen.
    if (restarts) return restarts;
    // The grid goes with the editing it was opened for, however that ended.
    if (!LetterGrid.OpenFor(GameState)) LetterGrid.Close();
    switch (GameState) {
        case gsMainMenu:
            return MainMenuKeys();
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
            return OptionsKeys();
        case gsOptionsEditName:
            OptionsTypingKeys();
            break;
        case gsOptionsWaitKey:
            ApplyStateRequest(OptMenu->CaptureBossKey());
            break;
        case gsHelp:
            HelpKeys();
            break;
        case gsRecords:
            return RecordsKeys();
        case gsNameEntry:
        case gsNameEntryEdit1:
        case gsNameEntryEdit2:
            NameEntryKeys();
            break;
        default:
            break;
    }
    return {};
}
