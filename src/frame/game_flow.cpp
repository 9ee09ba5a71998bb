// Starting a game, returning to the menus, the end of a game.
#include "frame/game_flow.h"

#include <string>

#include "engine/engine.h"
#include "frame/main_form.h"
#include "frame/program_state.h"
#include "gameplay/conveyor.h"
#include "gameplay/game.h"
#include "gameplay/gun.h"
#include "gameplay/missile.h"
#include "gameplay/snake.h"
#include "menus/main_menu.h"
#include "storage/program_files.h"

void SetCursorPicture(const char* picture) { iSpriteTextureSwap(CursorSprite, iTextureCreate(picture)); }

void HoldGameClocks() {
    const long double now = iSystemTimer();
    Game->LastHenTime = now;
    Game->Missile->LastTick = now;
}

void StartGame() {
    MenuScene = false;
    iSpriteHide(BackgroundSprite);
    iSpriteShow(Conv->Sprite);
    iSpriteShow(Mouse->Sprite);
    iSpriteShow(Mouse->PlaceSprite);
    iSpriteShow(GroundSprite);
    iSpriteShow(LogoSprite);
    iSpriteShow(Game->RoosterSprite);
    iSpriteShow(Game->Gun->WheelSprites[0]);
    iSpriteShow(Game->Gun->WheelSprites[1]);
    iSpriteShow(Game->Gun->Sprite);
    iSpriteShow(Game->Snake->Sprite);
    SetCursorPicture("data\\curshoot.png");
    iSpriteShow(PanelSprite);
    MainMenu->Hide();
    Game->BeginLevelIntro();
    MainForm->PlayMusic("2");
    if (Settings.SoundOn) iSoundPlay(ConvSound, -1);
}

// Every way back to the menus hides the life icons too: the menu scene shows nothing of the
// play field.
void ReturnToMenuScene() {
    iSpriteHide(GroundSprite);
    iSpriteShow(BackgroundSprite);
    iSpriteHide(Conv->Sprite);
    iSpriteHide(Mouse->Sprite);
    iSpriteHide(Mouse->PlaceSprite);
    iSpriteHide(PanelSprite);
    iSpriteHide(Game->Gun->WheelSprites[0]);
    iSpriteHide(Game->Gun->WheelSprites[1]);
    iSpriteHide(Game->Missile->Sprite);
    iSpriteHide(Game->Snake->Sprite);
    iSpriteHide(LogoSprite);
    for (int icon : Game->LifeSprites) iSpriteHide(icon);
    iPrintsHide();
    Game->Reset();
    GameState = gsMainMenu;
    MainMenu->Show();
    MenuScene = true;
}

void CheckNewRecord() {
    iSpriteHide(GameOverSprite);
    NewRecordRank = RecordRankFor(Records, Game->Score);
    // The name entry that records a qualifying score comes with the high-score screens; until
    // then every game ends on the main menu.
    ReturnToMenuScene();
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
