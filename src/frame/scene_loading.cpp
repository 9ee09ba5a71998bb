// Building the whole scene when the engine loop starts, with the loading picture on screen
// while the slow steps run.
#include <memory>

#include "engine/engine.h"
#include "frame/game_flow.h"
#include "frame/game_recording.h"
#include "frame/main_form.h"
#include "frame/restarts.h"
#include "frame/saved_game_flow.h"
#include "frame/state_change.h"
#include "gameplay/animals.h"
#include "gameplay/conveyor.h"
#include "gameplay/game.h"
#include "gameplay/snake.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"

namespace {

std::unique_ptr<TGame> GameObject;
std::unique_ptr<TSnake> SnakeObject;

// A full-field picture (scale 20 x 15) at the back.
int BackdropSprite(const char* picture) {
    int sprite = CreatePictureSprite(SpriteMesh, picture, 1, 1);
    iSpriteScaleSet(sprite, V2(20, 15));
    iSpritePrioritySet(sprite, 2);
    return sprite;
}

void RefreshLoadingPicture() { iSpriteRender(LoadingSprite, -1); }

bool ShowsPlayField(TGameState state) {
    return state == gsPlaying || state == gsPaused || state == gsLevelIntro || state == gsLevelStart;
}

// A game interrupted by a restart comes back paused, with its play field, panel and track; a
// saved game that cannot be read brings the main menu instead.
bool ResumeSavedGame() {
    if (!LoadSavedGame()) {
        ChangeState(gsMainMenu);
        MenuScene = true;
        return false;
    }
    if (GameState == gsPlaying || GameState == gsPaused) {
        ChangeState(gsPaused);
        GamePaused = true;
    }
    Game->ShowPlayField();
    iSpriteShow(GroundSprite);
    iSpriteShow(PanelSprite);
    iSpriteShow(LogoSprite);
    Game->ShowLifeIcons();
    Game->BuildWalls();
    Game->ShowTrack();
    return true;
}

}  // namespace

void TMainForm::ThreeImpactInit() {
    SceneLoadingBegins();
    GameObject = std::make_unique<TGame>();
    Game = GameObject.get();
    iEscEnable(0);
    Camera = iCameraCreate(0, 0, 1, 1);
    iCameraLocationSet(Camera, V3(0, 0, -10));
    iCameraFovSet(Camera, 45);

    LoadingSprite = CreatePictureSprite(SpriteMesh, "data\\loading.png", 1, 1);
    iSpriteScaleSet(LoadingSprite, V2(20, 15));
    iSpriteShow(LoadingSprite);
    RefreshLoadingPicture();

    BackgroundSprite = BackdropSprite("data\\background.jpg");
    SnakeObject = std::make_unique<TSnake>();
    Game->Snake = SnakeObject.get();
    Game->Snake->Load();
    GroundSprite = BackdropSprite("data\\gameground.jpg");
    RefreshLoadingPicture();

    LogoSprite = CreatePictureSprite(SpriteMesh, "data\\logo.png", 1, 1);
    iSpriteLocationSet(LogoSprite, V2(13.7, -10));
    iSpriteScaleSet(LogoSprite, V2(3, 2));
    GameOverSprite = CreatePictureSprite(SpriteMesh, "data\\gameover.png", 1, 1);
    iSpriteLocationSet(GameOverSprite, V2(-3, 0));
    iSpriteScaleSet(GameOverSprite, V2(10, 10));
    RefreshLoadingPicture();

    Game->Load();
    RefreshLoadingPicture();
    Conv->Load();
    RefreshLoadingPicture();

    const bool resumed = IsResumable(GameState) && ResumeSavedGame();

    MainMenu->Load();
    OptMenu->Load();
    HelpMenu->Load();
    ExitMenu->Load();
    RecordsMenu->Load();
    RecordInputMenu->Load();
    Cow->Load();
    Bird->Load();
    Snail->Load();

    GameFont = iFontCreate("data\\_font\\CyrillicHover.wid", Camera);
    // The cursor's first picture goes through the cursor's own cache too, so that changing to
    // it later never loads it a second time.
    ForgetCursorPictures();
    CursorSprite = iSpriteCreate(SpriteMesh, 0);
    iSpriteScaleSet(CursorSprite, V2(1, 1));
    SetCursorPicture(ShowsPlayField(GameState) ? "data\\curshoot.png" : "data\\cursor.png");
    iMouseReset(V2(0.5, 0.5));
    iSpriteHide(LoadingSprite);
    if (GameState == gsOptions) EditedSettings = Settings;
    if (GameState == gsMainMenu) MainMenu->Show();
    if (GameState == gsOptions || GameState == gsOptionsEditName) OptMenu->Show();
    if (GameState == gsHelp) HelpMenu->Show();
    if (GameState == gsConfirmQuit || GameState == gsConfirmClearRecords || GameState == gsConfirmLeaveGame)
        ExitMenu->Show();
    if (GameState == gsRecords) RecordsMenu->Show();
    if (GameState == gsNameEntry || GameState == gsNameEntryEdit1 || GameState == gsNameEntryEdit2) {
        // Back in the name entry after a restart: its board, the additional text of the settings.
        RecordInputMenu->AddText = Settings.AddText.substr(0, NameEntryCapacity);
        RecordInputMenu->ShowBoard();
    }
    if (IsResumable(GameState)) {  // a game in progress: the yard's animals stay hidden
        Bird->Hide();
        Snail->Hide();
        Cow->Hide();
    }
    if (MenuScene) iSpriteShow(BackgroundSprite);
    iSpriteLocationSet(CursorSprite, V2(0.5, 0.5));
    iSpriteShow(CursorSprite);
    iSpritePrioritySet(CursorSprite, 1);

    ShootSound = iSoundCreate("sound\\shoot.WAV", 0);
    MenuChangeSound = iSoundCreate("sound\\mainmenuchg.WAV", 0);
    ChickSound = iSoundCreate("sound\\chk.WAV", 0);
    ConvSound = iSoundCreate("sound\\conv.WAV", 0);
    BonusSound = iSoundCreate("sound\\bonus.WAV", 0);
    EatingSound = iSoundCreate("sound\\eating.WAV", 0);
    SceneLoaded(resumed);
}
