// The main window: it hosts the engine loop, owns the timers' handlers, reacts to the window
// manager's commands, and restarts the program when asked to.
#pragma once

#include <cstdint>
#include <string>

#include "engine/three_impact.h"
#include "frame/interrupt_request.h"

struct TPlayedRestart;

class TMainForm {
public:
    TThreeImpact ThreeImpact;

    // Start-up: reads the files, makes the program-wide objects, starts the engine (or waits
    // for the first activation of a restarted program), plays the menu music.
    void FormCreate();
    // The window became active.
    void FormActivate();
    void StartEngine();
    // Ends the engine loop; a 100 ms timer then closes the window. Kinds 1 (boss key, maximize),
    // 2 (display mode) and 4 (web links) restart the program; 3 (the exit button) opens
    // "play.url" and ends it. The flows below the main window ask for it by returning a
    // TInterruptRequest, which the frame loop hands to MakeInterrupts.
    void Interrupt(uint8_t kind);
    // Interrupt for each kind asked for, in the order of their numbers.
    void MakeInterrupts(TInterruptRequest request);

    // The engine loop's three callbacks.
    void ThreeImpactInit();  // scene_loading.cpp
    void ThreeImpactRun();   // frame_loop.cpp
    void ThreeImpactExit();

    // The timers' handlers; each timer's role: the table in state/program_state.h.
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void Timer5Timer();
    void Timer6Timer();
    void Timer7Timer();

    // A command of the window manager (TWindowEventKind).
    void HandleWindowEvent(int kind);

    // One pass of the message loop: window events, due timers, one engine frame. False once
    // the window has closed.
    bool Tick();
    // The message loop: passes 60 a second, on this one thread, until the window is closed.
    // Returns true when the program must start anew.
    bool RunMessageLoop();

    bool Closed() const { return closed; }
    bool RestartRequested() const { return restartRequested; }

private:
    // A tick's work; Tick marks where it begins and ends for the recordings.
    bool TickInside();
    void TickTimers();
    void PlayRestart(const TPlayedRestart& restart, std::string& failure);
    void Close(bool restart);
    // An Interrupt has asked one of its timers to close the window.
    bool RestartOrEndPending() const;

    bool closed = false;
    bool minimised = false;
    bool inactive = false;
    bool restartRequested = false;
    bool engineStarted = false;
    bool activated = false;
};

extern TMainForm* MainForm;

// The game's program-wide state as a fresh program has it before its start: no game state, no
// chicks, the timers stopped, the input dispatch as new (the music and the restart record are
// left as they are).
void ForgetGameState();
