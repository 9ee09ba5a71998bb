// The fuzz game's set-up and frames.
#include "fuzz_game.h"

#include "gameplay/chick.h"
#include "gameplay/egg.h"
#include "gameplay/gun.h"
#include "gameplay/missile.h"
#include "gameplay/random.h"
#include "gameplay/saved_game.h"
#include "state/program_state.h"

// Installs the fake engine before anything else, so that every later set-up step and each Frame
// run against it. The same seed gives the same random sequence, and so the same game.
TFuzzGame::TFuzzGame(uint64_t seed) {
    fake = &InstallFakeEngine();
    RandomSeed(seed);
    Settings = TSettings();
    // The settings are reset to their defaults first, so that only this field and the scene flag
    // differ from them.
    Settings.Windowed = false;  // the cursor is the engine's mouse position, which Frame sets
    MenuScene = false;
    Camera = 1;
    ShootSound = 1, MenuChangeSound = 2, ChickSound = 3, ConvSound = 4, BonusSound = 5, EatingSound = 6;
    Chicks.clear();
    ColorsOnTrack.reset();
    EggStepPeriod = 0.2;
    // The conveyor, mouse and snake are owned here, while the globals Conv and Mouse point at
    // them; both are set before conv->Load and snake->Load run.
    conv = std::make_unique<TConv>();
    mouse = std::make_unique<TMouse>();
    snake = std::make_unique<TSnake>();
    Conv = conv.get();
    Mouse = mouse.get();
    conv->Load();
    snake->Load();
    // The global Game and game->Snake are both set before game->Load, so loading sees the finished
    // wiring.
    game = std::make_unique<TGame>();
    ::Game = game.get();
    game->Snake = snake.get();
    game->Load();
}

// Chicks are cleared and the game is destroyed while the conveyor, mouse and snake still exist.
// The globals are set to null so that nothing keeps pointing at objects that the members free
// after this body.
TFuzzGame::~TFuzzGame() {
    Chicks.clear();
    game.reset();
    ::Game = nullptr;
    Conv = nullptr;
    Mouse = nullptr;
}

void TFuzzGame::Resume(const TSavedGame& saved) {
    RestoreGame(*game, saved);
    // The restore alone does not carry the record rank back, so it is copied from the saved game's
    // record by hand.
    NewRecordRank = saved.Game.NewRecordRank;
    game->ShowPlayField();
    game->ShowLifeIcons();
    game->BuildWalls();
    game->ShowTrack();
    game->HoldClocks();
    game->ResumeHenInterval();
    game->RestartBonusInterval();
}

void TFuzzGame::AimAtEgg(size_t index) {
    // An empty chain leaves the cursor where it was; any other index is reduced modulo the chain
    // length.
    if (game->Eggs.empty()) return;
    const TEgg& egg = *game->Eggs[index % game->Eggs.size()];
    // An egg whose GridX is zero or negative is skipped and the cursor stays put.
    if (egg.GridX <= 0) return;
    const TVec2 at = fake->Sprite(egg.Sprite).location;
    // The sprite's location becomes a cursor position: a sprite at x 48, y -36 puts the cursor at
    // 2 and 2.
    fake->mouseX = (at.x + 16) / 32;
    fake->mouseY = (12 - at.y) / 24;
}

bool TFuzzGame::Frame(double seconds, bool fire) {
    // Time advances before any update, so the conveyor, mouse and game all see this frame's clock.
    fake->Advance(seconds);
    conv->Update();
    mouse->Update();
    game->Update();
    for (TGameEvent event : game->TakeEvents()) {
        switch (event) {
            case TGameEvent::LevelWon:
            case TGameEvent::LifeLost:
                game->StartLevel();
                break;
            case TGameEvent::GameOver:
                // A game over returns straight away: any events after it are dropped, and the gun
                // and the missile are not updated this frame.
                return false;
            case TGameEvent::ShotSwallowed:
                break;
        }
    }
    // The gun is updated after the game and its events, and before the shot, so that a shot leaves
    // from the gun as just aimed.
    game->Gun->Update();
    if (fire) game->Missile->Fire();
    return true;
}
