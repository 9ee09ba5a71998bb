// One frame of the program, by game state: what is updated, what is drawn, and the music loop.
#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "frame/exit_screen_flow.h"
#include "frame/game_flow.h"
#include "frame/gun_steering.h"
#include "frame/keyboard_dispatch.h"
#include "frame/main_form.h"
#include "frame/mouse_dispatch.h"
#include "frame/music.h"
#include "frame/online_flow.h"
#include "frame/state_change.h"
#include "gameplay/animals.h"
#include "gameplay/conveyor.h"
#include "gameplay/game.h"
#include "gameplay/gun.h"
#include "gameplay/snake.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/letter_grid.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "state/program_state.h"
#include "state/wording.h"

namespace {

void PrintPauseText() { iPrintCentered(PauseText, V2(0, 0), V2(2, 2), 1, GameFont, 0); }

const char* LivesMessage(int lives) {
    if (lives == 2) return TwoLivesLeftText;
    if (lives == 1) return OneLifeLeftText;
    return "";
}

// The level the panel names: the one in play, or the one a caption announces. The counter is
// raised only when the level is set up, so under the caption of a new level (the first one
// included) and after a lost life it is one behind.
int32_t PanelLevel() {
    return GameState == gsLevelIntro || GameState == gsLifeLost ? Game->Level + 1 : Game->Level;
}

// Level and score on the side panel, each starting 0.2 further left per character.
void DrawHeadUpDisplay() {
    iPrintColorSet(1, 1, 0, 1);
    const std::string level = std::to_string(PanelLevel());
    iPrintCentered(level.c_str(), V2(14.5 - 0.2 * static_cast<double>(level.size()), 9), V2(1, 1), 0.05f,
                   GameFont, 3);
    const std::string score = std::to_string(Game->Score);
    if (score.size() <= 5) {
        iPrintCentered(score.c_str(), V2(14.8 - 0.2 * static_cast<double>(score.size()), 4), V2(1, 1), 0.05f,
                       GameFont, 3);
    } else {
        // Six digits and more would reach the left edge of the score's box (x 12.1 to 15.7): they
        // stand in its middle, drawn smaller where they need to be to keep 0.25 from its edges. A
        // panel digit advances 0.512 at scale 1 with spacing 0.05, the last spacing left out.
        const double digits = static_cast<double>(score.size());
        const float scale = static_cast<float>(std::min(1.0, 3.1 / (0.512 * digits - 0.05)));
        iPrintCentered(score.c_str(), V2(13.9, 4), V2(scale, scale), 0.05f * scale, GameFont, 3);
    }
    iPrintColorSet(1, 1, 1, 1);
}

bool ShowsQuestion(TGameState state) {
    return state == gsConfirmQuit || state == gsConfirmClearRecords || state == gsConfirmLeaveGame ||
           state == gsConfirmSubmit || state == gsConnecting || state == gsConnectFailed;
}

}  // namespace

void TMainForm::ThreeImpactRun() {
    if (GameState == gsExitScreen) {
        MakeInterrupts(RunExitScreen());
        return;
    }

    if (MenuScene) {
        Cow->Update();
        Bird->Update();
        Snail->Update();
    }

    if (GameState == gsConfirmLeaveGame) Game->HoldClocks();

    if (GameState == gsPlaying) {
        if (GamePaused) {
            PrintPauseText();
            Game->HoldClocks();
        } else {
            Conv->Update();
            Mouse->Update();
            iSpriteHide(PanelSprite);
            iSpriteShow(PanelSprite);
            Game->Update();
            HandleGameEvents();
            SteerGun();
            Game->Gun->Update();
        }
    }

    if (GameState == gsPaused) {
        PrintPauseText();
        Game->HoldClocks();
    }

    // A submission's outcome, then input, may change the state; the steps below read the new one.
    // An end or a restart the input asks for is made as soon as its dispatch returns.
    ApplySubmissionOutcome();
    MakeInterrupts(KeyboardDispatch());
    HoverPass();
    MakeInterrupts(ClickPass());

    // A pad's letter grid stands under the field it types into, in place of the items below.
    const bool gridShown = LetterGrid.OpenFor(GameState);
    if (GameState == gsOptions || GameState == gsOptionsEditName || GameState == gsOptionsWaitKey)
        OptMenu->Draw(GameState, gridShown);
    if (GameState == gsHelp) HelpMenu->Draw();
    if (ShowsQuestion(GameState)) ExitMenu->Draw(GameState);
    if (GameState == gsRecords) RecordsMenu->Draw();
    if (GameState == gsNameEntry || GameState == gsNameEntryEdit1 || GameState == gsNameEntryEdit2)
        RecordInputMenu->Draw(Game->Score, GameState, gridShown);
    if (gridShown)
        LetterGrid.Draw(GameState == gsOptionsEditName ? OptionsLetterGridTop : NameEntryLetterGridTop);

    if (GameState == gsLevelIntro) {
        iPrintColorSet(1, 1, 1, 1);
        const std::string caption = std::string(LevelWord) + " " + std::to_string(Game->Level + 1);
        iPrint(caption.c_str(), V2(-4, 0), V2(1, 1), 0.1f, GameFont);
    }

    if (GameState == gsLifeLost) {
        const char* message = LivesMessage(Game->Lives);
        Game->Snake->Update(GameState);
        iPrintColorSet(1, 1, 1, 1);
        iPrint(message, V2(-4, 0), V2(1, 1), 0.1f, GameFont);
    }

    if (GameState == gsGameOverSnake) Game->Snake->Update(GameState);

    if (GameState == gsLevelStart) {
        Game->StartLevel();
        ChangeState(gsPlaying);
    }

    if (!MenuScene) DrawHeadUpDisplay();

    KeepMusicLooping();
}
