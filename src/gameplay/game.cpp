// The game session: set-up, reset, levels.
#include "gameplay/game.h"

#include "engine/engine.h"
#include "gameplay/chick.h"
#include "gameplay/conveyor.h"
#include "gameplay/egg.h"
#include "gameplay/gun.h"
#include "gameplay/hen.h"
#include "gameplay/missile.h"
#include "gameplay/random.h"
#include "gameplay/snake.h"
#include "gameplay/tracks.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"

TGame* Game = nullptr;
// One bit per colour code 0..9; PrepareNewGame clears it.
std::bitset<10> ColorsOnTrack;
// Set back to 0.2 both by PrepareNewGame and at each StartLevel.
double EggStepPeriod = 0.2;
std::vector<std::unique_ptr<TSUKA>> Chicks;

namespace {
// Copied into OriginX and OriginY at every level. A grid x of 20 lands at world x -10.1 + 2 =
// -8.1.
constexpr long double TrackOriginX = -10.1L;
constexpr long double TrackOriginY = 5.3L;
}  // namespace

// Defined here rather than in the header because the unique_ptr members need TGun, TMissile,
// TChicken and TEgg to be complete types when they are destroyed.
TGame::TGame() = default;
TGame::~TGame() = default;

// Mouse must already exist. SpriteMesh and Camera must be ready before this runs.
void TGame::Load() {
    Level = 0;
    Score = 0;
    Lives = 3;
    Mouse->Load();
    BonusEffectActive = false;

    RoosterSprite = iSpriteCreate(SpriteMesh, Camera);
    iSpriteTextureSwap(RoosterSprite, iTextureCreate("data\\cock.png"));
    iSpriteScaleSet(RoosterSprite, V2(3, 4));
    iSpriteLocationSet(RoosterSprite, V2(-14, -9));
    iSpritePrioritySet(RoosterSprite, 2);

    Missile = std::make_unique<TMissile>();
    Missile->Load();

    PanelSprite = CreatePictureSprite(SpriteMesh, "data\\panel.png", 1, 1);
    iSpriteScaleSet(PanelSprite, V2(2.6, 15));
    iSpriteLocationSet(PanelSprite, V2(13.9, 0));

    // The three life icons stack at x 14, 3 units apart.
    const double lifeY[3] = {0, -3, -6};
    for (int i = 0; i < 3; i++) {
        LifeSprites[i] = iSpriteCreate(SpriteMesh, Camera);
        iSpriteTextureSwap(LifeSprites[i], iTextureCreate("data\\life.png"));
        iSpriteLocationSet(LifeSprites[i], V2(14, lifeY[i]));
    }

    Gun = std::make_unique<TGun>();
    Gun->Load();

    // The pipe sprite gets no picture here; ShowTrack gives it one at each level.
    PipeSprite = iSpriteCreate(SpriteMesh, Camera);
}

// Hides each sprite first; clearing the vector runs each egg's destructor, which frees its
// textures and sprite.
void TGame::DestroyEggs() {
    for (auto& egg : Eggs) iSpriteHide(egg->Sprite);
    Eggs.clear();
}

// Empties the slots; the array keeps its 11 entries.
void TGame::DestroyHens() {
    for (auto& hen : Hens) hen.reset();
}

void TGame::DestroyChicks() {
    for (auto& chick : Chicks) iSpriteHide(chick->Sprite);
    Chicks.clear();
}

// Hens are hidden here because DestroyHens only resets the pointers. The bonus clocks and the gun
// are left for PrepareNewGame.
void TGame::Reset() {
    Events.clear();
    DestroyEggs();
    for (auto& hen : Hens) {
        if (hen) iSpriteHide(hen->Sprite);
    }
    DestroyHens();
    DestroyChicks();
    iSpriteHide(PipeSprite);
    iSpriteHide(RoosterSprite);
    iSpriteHide(Gun->Sprite);
    Walls.clear();
    Level = 0;
    Score = 0;
    Lives = 3;
}

// Gun and Missile must have been loaded and Snake set, since all three are restarted.
void TGame::PrepareNewGame() {
    EggCount = 0;
    BonusKind = 0;
    LastHenTime = 0;
    HenTimerElapsed = 0;
    BonusEggPresent = false;
    LastBonusTime = 0;
    for (long double& time : BonusTimes) time = 0;
    BonusEffectActive = false;
    BonusEffectStart = 0;
    TrackKind = 0;
    EggStepPeriod = 0.2;
    ColorsOnTrack.reset();
    Gun->Restart();
    Missile->Restart();
    Snake->Restart();
}

void TGame::BuildWalls() {
    Walls.clear();
    const auto& table = TrackWalls(TrackKind);
    Walls.assign(table.begin(), table.end());
}

// With Lives 2, icons 0 and 1 are shown, and icon 2 keeps whatever state it had.
void TGame::ShowLifeIcons() {
    if (Lives == 3) iSpriteShow(LifeSprites[2]);
    if (Lives >= 2) iSpriteShow(LifeSprites[1]);
    if (Lives >= 1) iSpriteShow(LifeSprites[0]);
}

// Level rises before EggCount is set, so level 1 has 5 eggs and level 3 has 15. The track kind is
// 1 or 2, each with even odds.
void TGame::StartLevel() {
    Chicks.clear();
    TrackKind = Random(1000) < 500 ? 1 : 2;
    ShowLifeIcons();
    DestroyHens();
    Level += 1;
    EggCount = 5 * Level;
    EggStepPeriod = 0.2;
    const int colors = ColorsForLevel(Level);

    Eggs.clear();
    // Each code must be 1..9: CreateEgg gives null for any other, and the loop below dereferences
    // every egg.
    for (int i = 0; i < EggCount; i++) Eggs.push_back(CreateEgg(static_cast<uint8_t>(Random(colors) + 1)));
    for (auto& egg : Eggs) {
        // Each egg starts waiting for a hen (GridX -2) with its sprite created but hidden.
        egg->Reset();
        egg->Load();
    }

    LastHenTime = 0;
    LastBonusTime = 0;
    BonusEggPresent = false;
    OriginX = TrackOriginX;
    OriginY = TrackOriginY;
    Missile->Reload();
    BuildWalls();

    ShowTrack();
}

// The new texture is put on the sprite before the old one is destroyed, so the sprite never holds
// a freed texture; on the first call previous is 0 and nothing is freed.
void TGame::ShowTrack() {
    const int previous = PipeTexture;
    PipeTexture = iTextureCreate(TrackKind == 1 ? "data\\pipe_vert.png" : "data\\pipe_hor.png");
    iSpriteTextureSwap(PipeSprite, PipeTexture);
    if (previous) iTextureDestroy(previous);
    iSpriteScaleSet(PipeSprite, V2(12, 11));
    iSpriteLocationSet(PipeSprite, V2(-2, 0));
    iSpritePrioritySet(PipeSprite, 2);
    iSpriteShow(PipeSprite);
}

// LevelWon is reported after the chicks go and before the hens go.
void TGame::ClearLevel(bool levelCompleted) {
    DestroyChicks();
    if (levelCompleted) Report(TGameEvent::LevelWon);
    DestroyHens();
}

void TGame::ShowPlayField() {
    Conv->Show();
    Mouse->Show();
    iSpriteShow(RoosterSprite);
    iSpriteShow(Gun->WheelSprites[0]);
    iSpriteShow(Gun->WheelSprites[1]);
    iSpriteShow(Gun->Sprite);
    iSpriteShow(Snake->Sprite);
}

void TGame::HidePlayField() {
    Conv->Hide();
    Mouse->Hide();
    iSpriteHide(RoosterSprite);
    iSpriteHide(Gun->WheelSprites[0]);
    iSpriteHide(Gun->WheelSprites[1]);
    iSpriteHide(Gun->Sprite);
    iSpriteHide(Missile->Sprite);
    iSpriteHide(Snake->Sprite);
    for (int icon : LifeSprites) iSpriteHide(icon);
    iSpriteHide(PipeSprite);
}

// Resetting both clocks to now means no hen or missile interval is counted as elapsed during the
// hold.
void TGame::HoldClocks() {
    const long double now = iSystemTimer();
    LastHenTime = now;
    Missile->LastTick = now;
}

// If HoldClocks left LastHenTime at 100 and 2.5 s had run before the hold, it becomes 97.5, so the
// interval resumes with 2.5 s already counted.
void TGame::ResumeHenInterval() { LastHenTime -= HenTimerElapsed; }

void TGame::RestartBonusInterval() { LastBonusTime = iSystemTimer(); }

void TGame::HideEggs() {
    for (auto& egg : Eggs) iSpriteHide(egg->Sprite);
}

// The swap leaves Events empty and hands back the events in the order they were reported.
std::vector<TGameEvent> TGame::TakeEvents() {
    std::vector<TGameEvent> taken;
    taken.swap(Events);
    return taken;
}

// Looks only at events reported since the last TakeEvents.
bool TGame::Reported(TGameEvent event) const {
    for (TGameEvent reported : Events) {
        if (reported == event) return true;
    }
    return false;
}
