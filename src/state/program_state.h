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

// The main window's seven timers keep their numbers; what each is for (the handler is
// TMainForm::TimerNTimer, frame/main_form.cpp):
//
//   timer   interval  enabled by                               when it fires
//   Timer1  100 ms    Interrupt(1): the boss key, the          closes the window; the program
//                     window maximised                         starts again
//   Timer2  100 ms    Interrupt(2): Alt+Enter, Apply with a    closes the window; the program
//                     new display mode                         starts again
//   Timer3  100 ms    Interrupt(3): the exit screen's exit     closes the window; the program
//                     button                                   ends
//   Timer4  100 ms    Interrupt(4): the web items (more        closes the window; the program
//                     games, the online table)                 starts again
//   Timer5  1000 ms   the level caption (gsLevelIntro) and     the caption goes, gsLevelStart:
//                     the lost life (gsLifeLost)               the next frame sets the level up
//   Timer6  1000 ms   the game-over snake (gsGameOverSnake)    gsGameOver, and Timer7 starts
//   Timer7  2000 ms   Timer6: the game-over picture            CheckNewRecord: the name entry
//                     (gsGameOver); Escape or a click skip it  or the menus
extern TTimer Timer1, Timer2, Timer3, Timer4;
extern TTimer Timer5, Timer6;
extern TTimer Timer7;

// The timers the game flow starts and stops, by their roles (Timer1 to Timer4 only ever follow
// the Interrupt kind of the same number).
inline TTimer& LevelCaptionAndLostLifeTimer = Timer5;
inline TTimer& GameOverSnakeTimer = Timer6;
inline TTimer& GameOverPictureTimer = Timer7;

// A modal message box with the game's caption.
void ShowMessage(const std::string& text);

// The cursor in world units (x -16..16, y -12..12). In a window it counts only while the
// system cursor is over the field; false (nothing set) when it is outside.
// While the keys or a pad steer the cursor in play (SteerCursor), that point stands in for the
// pointer, until the pointer moves; menus and boards always read the pointer.
bool CursorWorldPosition(double& x, double& y);

// Puts the cursor at world (x, y) for the states of a game in progress, in place of the pointer
// as it is now.
void SteerCursor(double x, double y);
// The pointer is the cursor again.
void ReleaseSteeredCursor();
