// Hover and click by game state.
#include "frame/mouse_dispatch.h"

#include "engine/engine.h"
#include "frame/game_flow.h"
#include "frame/menu_actions.h"
#include "frame/questions.h"
#include "frame/state_change.h"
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

// The last position the hover pass acted on; HoverPass does nothing while the cursor stays there,
// so highlights and the hover sound change only when the cursor moves.
long double PreviousHoverX = 0;
long double PreviousHoverY = 0;

// The cursor in world units, with the drawn cursor moved there; false while the system
// cursor is outside the window.
bool PlaceCursor(double& x, double& y) {
    if (!CursorWorldPosition(x, y)) return false;
    iSpriteLocationSet(CursorSprite, V2(x, y));
    return true;
}

// An ItemAt of 0 means no item is under the cursor, and the highlight stays where it was. Hide
// then Show redraws the menu with the current Item, and this happens on every movement, even off
// the items.
void HoverMainMenu(double x, double y) {
    const uint8_t item = TMainMenu::ItemAt(x, y);
    if (item != 0) {
        const bool changed = item != MainMenu->Item;
        MainMenu->Item = item;
        if (changed && Settings.SoundOn) iSoundPlayNow(MenuChangeSound, 0);
    }
    MainMenu->Hide();
    MainMenu->Show();
}

// These are the five states in which the confirmation board asks something; both the hover pass
// and the click pass test them.
bool IsQuestion(TGameState state) {
    return state == gsConfirmQuit || state == gsConfirmClearRecords || state == gsConfirmLeaveGame ||
           state == gsConfirmSubmit || state == gsConnectFailed;
}

void HoverSound(bool changed) {
    if (changed && Settings.SoundOn) iSoundPlayNow(MenuChangeSound, 0);
}

bool IsNameEntry(TGameState state) {
    return state == gsNameEntry || state == gsNameEntryEdit1 || state == gsNameEntryEdit2;
}

bool IsOptions(TGameState state) {
    return state == gsOptions || state == gsOptionsEditName || state == gsOptionsWaitKey;
}

// A row of 0 means none is under the cursor. The sound check compares with Item before Item is
// overwritten, so the sound plays only when the row changes.
void HoverOptions(double x, double y) {
    const uint8_t row = TOptMenu::RowAt(x, y);
    if (row == 0) return;
    HoverSound(row != OptMenu->Item);
    OptMenu->Item = row;
}

void HoverHelp(double x, double y) {
    const uint8_t item = THelpMenu::ItemAt(x, y);
    if (item == 0) return;
    HoverSound(item != HelpMenu->Item);
    HelpMenu->Item = item;
}

// Clicks on mode, sound or music change only the edited settings or the menu's mode, then fall
// through to gsOptions; this ends a name edit or key wait that was under way. For example,
// SoundOff clicked during gsOptionsWaitKey sets EditedSettings.SoundOn to false and returns to
// gsOptions. Apply passes on ApplyOptions' restart request.
TInterruptRequest ClickOptions(double x, double y) {
    const TOptionsClick click = OptionsClickAt(x, y);
    switch (click) {
        case TOptionsClick::None:
            return {};
        case TOptionsClick::Windowed:
        case TOptionsClick::FullScreen:
            OptMenu->ChooseDisplayMode(click == TOptionsClick::Windowed);
            break;
        case TOptionsClick::SoundOn:
        case TOptionsClick::SoundOff:
            EditedSettings.SoundOn = click == TOptionsClick::SoundOn;
            break;
        case TOptionsClick::MusicOn:
        case TOptionsClick::MusicOff:
            EditedSettings.MusicOn = click == TOptionsClick::MusicOn;
            break;
        case TOptionsClick::EditAddText:
            ChangeState(gsOptionsEditName);
            return {};
        case TOptionsClick::WaitForKey:
            ChangeState(gsOptionsWaitKey);
            return {};
        case TOptionsClick::Apply:
            return ApplyOptions();
        case TOptionsClick::Cancel:
            CancelOptions();
            return {};
    }
    ChangeState(gsOptions);
    return {};
}

// A recorded entry under the cursor takes precedence over the table's buttons: ItemAt is asked
// only when RecordedEntryAt gives 0.
void HoverRecords(double x, double y) {
    uint8_t item = RecordsMenu->RecordedEntryAt(x, y);
    if (item == 0) item = TRecordsMenu::ItemAt(x, y);
    if (item == 0) return;
    HoverSound(item != RecordsMenu->Item);
    RecordsMenu->Item = item;
}

// Over a field the field is edited; over OK or Cancel the field being edited stays so.
void HoverNameEntry(double x, double y) {
    const uint8_t item = TRecordInputMenu::ItemAt(x, y);
    if (item == 0) return;
    HoverSound(item != RecordInputMenu->Item);
    RecordInputMenu->Item = item;
    if (item == niName) ChangeState(gsNameEntryEdit1);
    if (item == niAddText) ChangeState(gsNameEntryEdit2);
}

// The board's answers follow the pointer without the hover sound.
void HoverQuestion(double x, double y) {
    const uint8_t item = TExitMenu::ItemAt(x, y);
    if (item != 0) ExitMenu->Item = item;
}

}  // namespace

void ResetHoverPosition() {
    PreviousHoverX = 0;
    PreviousHoverY = 0;
}

// The position is stored only after the handlers run, and not at all while the cursor is outside
// the window. The state sets tested here do not overlap, and the handlers before the name entry's
// do not change GameState, so at most one handler runs.
void HoverPass() {
    double x = 0, y = 0;
    if (!PlaceCursor(x, y)) return;
    if (x == PreviousHoverX && y == PreviousHoverY) return;
    if (GameState == gsMainMenu) HoverMainMenu(x, y);
    if (IsQuestion(GameState)) HoverQuestion(x, y);
    if (IsOptions(GameState)) HoverOptions(x, y);
    if (GameState == gsHelp) HoverHelp(x, y);
    if (GameState == gsRecords) HoverRecords(x, y);
    if (IsNameEntry(GameState)) HoverNameEntry(x, y);
    PreviousHoverX = x;
    PreviousHoverY = y;
}

// Only the left button (0) is read. Only the main menu, options and high-score table can return a
// restart request; every other state returns none.
TInterruptRequest ClickPass() {
    double x = 0, y = 0;
    if (!PlaceCursor(x, y)) return {};
    if (!iMouseButtonClick(0)) return {};
    switch (GameState) {
        case gsPlaying:
            Game->Missile->Fire();
            break;  // also while the pause text freezes play
        // A click skips the rest of the game-over picture and goes straight to the new-record
        // check.
        case gsGameOver:
            GameOverPictureTimer.Disable();
            CheckNewRecord();
            break;
        case gsMainMenu:
            return ChooseMainMenuItem(TMainMenu::ItemAt(x, y));
        case gsOptions:
        case gsOptionsEditName:
        case gsOptionsWaitKey:
            return ClickOptions(x, y);
        case gsHelp:
            ChooseHelpItem(THelpMenu::ItemAt(x, y));
            break;
        case gsRecords:
            // As with hovering, a recorded line under the cursor wins over the buttons. Its number
            // is passed to ChooseRecordsItem, which treats it as an item.
            if (const uint8_t entry = RecordsMenu->RecordedEntryAt(x, y)) return ChooseRecordsItem(entry);
            return ChooseRecordsItem(TRecordsMenu::ItemAt(x, y));
        case gsNameEntry:
        case gsNameEntryEdit1:
        case gsNameEntryEdit2:
            ChooseNameEntryItem(TRecordInputMenu::ItemAt(x, y));
            break;
        default:
            // The question states have no case label of their own and are caught here. A click
            // outside the answers (item 0) is ignored.
            if (IsQuestion(GameState)) {
                const uint8_t answer = TExitMenu::ItemAt(x, y);
                if (answer != 0) AnswerQuestion(answer, TAnswerBy::Click);
            }
            break;
    }
    return {};
}
