// The loop host: opens the engine on the main window or in full screen and runs the three
// callbacks, one frame per call of Step, on the thread that also handles window events and
// timers.
#pragma once

#include <functional>
#include <string>

class TThreeImpact {
public:
    std::function<void()> OnInit;  // once per start, before the first frame
    std::function<void()> OnRun;   // every frame
    std::function<void()> OnExit;  // when the loop ends after iExit

    // Starts the loop (a loop still running is stopped first, without OnExit). The engine is
    // opened at the next Step. windowed: render into the main window, else full screen.
    void Start(bool windowed);

    // Stops a running loop at once, without OnExit.
    void Stop();

    // The next Step builds the scene anew on the open engine, as a start does after opening it:
    // the scene is cleared now and OnInit runs before that Step's frame. Nothing when the loop
    // is not running.
    void InitAgain();

    bool Running() const { return running; }

    // One frame: open and OnInit on the first step of a start, then OnRun and a render; when
    // iExit was asked for, OnExit and the engine is closed. An exception from a callback ends
    // the loop; its text is returned through failure (empty when all went well).
    void Step(std::string* failure = nullptr);

private:
    bool running = false;
    bool opened = false;
    bool initAgain = false;
    bool windowedStart = true;
};
