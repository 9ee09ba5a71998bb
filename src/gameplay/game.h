// The game in progress: level, score and lives, the track, the egg chain, the hens, the gun, the
// missile and the snake, and the clocks of the hen and bonus events.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "gameplay/game_events.h"
#include "gameplay/grid.h"

class TEgg;
class TChicken;
class TGun;
class TMissile;
class TSnake;
class TSUKA;

class TGame {
public:
    TGame();
    ~TGame();

    int32_t Level = 0;
    int32_t Score = 0;
    uint8_t Lives = 0;
    int LifeSprites[3] = {};  // life icons 1..3
    int32_t EggCount = 0;
    uint8_t BonusKind = 0;  // kind of the current bonus egg, 1..4
    long double LastHenTime = 0;
    long double HenTimerElapsed = 0;  // now minus LastHenTime at the last update, kept across a pause
    bool BonusEggPresent = false;
    long double LastBonusTime = 0;
    long double BonusTimes[5] = {};  // appearance time of the bonus egg, by kind 1..5
    bool BonusEffectActive = false;  // freeze or fast reload is running
    long double BonusEffectStart = 0;
    std::vector<TGridRect> Walls;
    long double OriginX = 0;  // world position of grid point (0, 0)
    long double OriginY = 0;
    uint8_t TrackKind = 0;  // 1 vertical runs, 2 horizontal rows
    int PipeSprite = 0;
    int PipeTexture = 0;  // the track's picture; the next level's releases it
    int RoosterSprite = 0;
    TSnake* Snake = nullptr;  // made by scene loading, only held here
    std::unique_ptr<TGun> Gun;
    std::unique_ptr<TMissile> Missile;
    std::array<std::unique_ptr<TChicken>, 11> Hens;  // slots 1..10; [0] unused
    std::vector<std::unique_ptr<TEgg>> Eggs;         // [0] is the front of the chain

    void Load();
    void Reset();
    // Everything a game leaves behind that the next could see (the bonus clocks and effects, the
    // colours last on the track, the gun, the shot and the snake) as a fresh program has it: every
    // game starts from the same state, so that its recording plays it back wherever it is played.
    void PrepareNewGame();
    void StartLevel();
    void ClearLevel(bool levelCompleted);
    void Update();  // game_update.cpp
    // ColorsOnTrack from the eggs on the track; {1} when there are none.
    void TakeColorsOnTrack() const;

    // The play field's pictures: the belt and the mouse, the rooster, the gun and the snake
    // (show); those and the flying egg, the life icons and the pipe (hide).
    void ShowPlayField();
    void HidePlayField();
    // While play is held nothing timed from the hen and missile clocks advances or catches up.
    void HoldClocks();
    // Back in play after a hold: the part of the hen interval that had run before still counts.
    void ResumeHenInterval();
    // The next bonus egg is a whole interval away.
    void RestartBonusInterval();
    // Every egg's sprite hidden; each comes back with its next step.
    void HideEggs();
    // The pipe picture of the track kind, shown.
    void ShowTrack();

    // What happened since the frame loop last asked, in order; the list is then empty.
    std::vector<TGameEvent> TakeEvents();
    void Report(TGameEvent event) { Events.push_back(event); }

    // Hides and destroys every egg; the chain becomes empty.
    void DestroyEggs();
    // Builds Walls from the table of the track kind, in table order.
    void BuildWalls();
    // Shows the life icons that Lives allows (icons are never hidden here).
    void ShowLifeIcons();

private:
    std::vector<TGameEvent> Events;

    bool Reported(TGameEvent event) const;
    // An egg reached the snake in this update: nothing else moves until the frame loop acts.
    bool LevelInterrupted() const;
    void DestroyHens();
    void DestroyChicks();
    void RemoveHatchedEgg(int index);
    void DispatchHen();
    void OfferBonus(long double now);
};

extern TGame* Game;

// Colour codes present on the track (GridX > 0), rebuilt every frame; {1} when none is.
extern std::bitset<10> ColorsOnTrack;

// Seconds between two steps of an egg at speed 1 is half of this.
extern double EggStepPeriod;

// The chicks running off the field, in creation order.
extern std::vector<std::unique_ptr<TSUKA>> Chicks;
