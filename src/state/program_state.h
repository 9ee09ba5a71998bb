// The program-wide state shared by the frame, the game and the screens: the game state, the
// scene flags, the player's files in memory, the engine handles made by scene loading, and the
// main window's timers (plain data here; the main window ticks them between frames).
#pragma once

#include <string>

#include "state/game_state.h"
#include "storage/boss_record.h"
#include "storage/records.h"
#include "storage/settings.h"

extern TGameState GameState;
extern bool MenuScene;   // the menu scene is up (background, animals, menu music)
extern bool GamePaused;  // play is frozen under the pause text

extern TSettings Settings;
extern TSettings EditedSettings;  // the options screen's working copy
extern TRecords Records;
extern int NewRecordRank;
extern TBossRecord BossRecord;

// Engine handles made by scene loading.
extern int Camera;
extern int GameFont;
extern int LoadingSprite, BackgroundSprite, GroundSprite, LogoSprite, GameOverSprite, CursorSprite,
    PanelSprite;
extern int ShootSound, MenuChangeSound, ChickSound, ConvSound, BonusSound, EatingSound;

// The playing song (0: none) and the order position seen in the previous frame.
extern int Song;
extern int SongOrder;

// A timer of the main window: once enabled it fires every Interval seconds, first one
// Interval after it was enabled, until it is disabled.
struct TTimer {
    long double Interval = 0;
    bool Enabled = false;
    long double LastTick = 0;

    void Enable();  // starts counting now, unless already enabled
    void Disable() { Enabled = false; }
    // True (and counting starts again) when the timer fires at time now.
    bool Due(long double now);
};

extern TTimer Timer1, Timer2, Timer3, Timer4;  // 100 ms: the ends of Interrupt kinds 1 to 4
extern TTimer Timer5, Timer6;                  // 1000 ms: level intro / life lost, game-over snake
extern TTimer Timer7;                          // 2000 ms: game-over picture

// A modal message box with the game's caption.
void ShowMessage(const std::string& text);

// The cursor in world units (x -16..16, y -12..12). In a window it counts only while the
// system cursor is over the field; false (nothing set) when it is outside.
bool CursorWorldPosition(double& x, double& y);
