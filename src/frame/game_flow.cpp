// Starting a game, the game's events, returning to the menus, the end of a game.
#include "frame/game_flow.h"

#include <map>
#include <string>

#include "engine/engine.h"
#include "frame/game_recording.h"
#include "frame/gun_steering.h"
#include "frame/music.h"
#include "frame/state_change.h"
#include "gameplay/animals.h"
#include "gameplay/game.h"
#include "menus/main_menu.h"
#include "menus/record_input_menu.h"
#include "replay/replay_table.h"
#include "state/program_state.h"
#include "storage/program_files.h"

namespace {

// The cursor's pictures, made once per scene: a new texture at every change of the cursor
// would pile up from game to game.
std::map<std::string, int>& CursorTextures() {
    static std::map<std::string, int> textures;
    return textures;
}

// An egg in the snake's mouth: the eating sound, and the belt stops when it ends the level.
void PlaySnakeSounds(bool levelEnds) {
    if (!Settings.SoundOn) return;
    iSoundPlayNow(EatingSound, 0);
    if (levelEnds) iSoundStop(ConvSound, 0);
}

}  // namespace

void ForgetCursorPictures() { CursorTextures().clear(); }

void SetCursorPicture(const char* picture) {
    auto [known, made] = CursorTextures().try_emplace(picture, 0);
    if (made) known->second = iTextureCreate(picture);
    iSpriteTextureSwap(CursorSprite, known->second);
}

void StartGame() {
    Game->PrepareNewGame();
    ResetGunSteering();
    BeginGameRecording();
    MenuScene = false;
    Cow->Hide();
    Snail->Hide();
    Bird->Hide();
    iSpriteHide(BackgroundSprite);
    Game->ShowPlayField();
    iSpriteShow(GroundSprite);
    iSpriteShow(LogoSprite);
    SetCursorPicture("data\\curshoot.png");
    iSpriteShow(PanelSprite);
    MainMenu->Hide();
    EnterLevelIntro();
    PlayMusic("2");
    if (Settings.SoundOn) iSoundPlay(ConvSound, -1);
}

void EnterLevelIntro() {
    ChangeState(gsLevelIntro);
    LevelCaptionAndLostLifeTimer.Enable();
}

void HandleGameEvents() {
    for (TGameEvent event : Game->TakeEvents()) {
        switch (event) {
            case TGameEvent::LevelWon:
                EnterLevelIntro();
                break;
            case TGameEvent::LifeLost:
                ChangeState(gsLifeLost);
                LevelCaptionAndLostLifeTimer.Enable();
                PlaySnakeSounds(true);
                break;
            case TGameEvent::GameOver:
                ChangeState(gsGameOverSnake);
                GameOverSnakeTimer.Enable();
                iSpriteShow(GameOverSprite);
                SetCursorPicture("data\\cursor.png");
                PlaySnakeSounds(true);
                break;
            case TGameEvent::ShotSwallowed:
                PlaySnakeSounds(false);
                break;
        }
    }
}

// Every way back to the menus hides the life icons too: the menu scene shows nothing of the
// play field.
void ReturnToMenuScene() {
    DropGameRecording();
    iSpriteHide(GroundSprite);
    iSpriteShow(BackgroundSprite);
    Cow->Show();
    Snail->Show();
    Bird->Show();
    Game->HidePlayField();
    iSpriteHide(PanelSprite);
    iSpriteHide(LogoSprite);
    iPrintsHide();
    Game->Reset();
    ChangeState(gsMainMenu);
    MainMenu->Show();
    MenuScene = true;
}

// A score that beats an entry of the table goes to the name entry, at the place of the best
// entry it beats; any other ends on the main menu.
void CheckNewRecord() {
    FinishGameRecording();
    iSpriteHide(GameOverSprite);
    // A game played back ends here: the watching ends at the next tick.
    if (Playing()) return;
    const int rank = RecordRankFor(Records, Game->Score);
    if (rank == 0) {
        ReturnToMenuScene();
        return;
    }
    NewRecordRank = rank;
    RecordInputMenu->AddText = Settings.AddText.substr(0, NameEntryCapacity);
    ApplyStateRequest(RecordInputMenu->Show());  // editing the name
}

bool WriteRestartRecord(bool startVisible, bool openMoreGames, bool openOnlineTable) {
    BossRecord.StartVisible = startVisible;
    BossRecord.SavedState = GameState;
    BossRecord.SavedMenuScene = MenuScene;
    BossRecord.OpenMoreGames = openMoreGames;
    BossRecord.OpenOnlineTable = openOnlineTable;
    std::string error;
    if (WriteBossFile(BossRecord, error)) return true;
    ShowMessage("The restart record could not be written: " + error);
    return false;
}
