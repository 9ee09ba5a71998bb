// The frame steps of the loop host.
#include "engine/three_impact.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/engine.h"

namespace {
constexpr const char* InitFailure = "Problem with running game dll init procedure";
constexpr const char* RunFailure = "Problem with running game dll run procedure";
}  // namespace

// Stop closes an engine left open by an earlier start, so the next Step opens it again with the
// new windowed choice. OnExit is not called.
void TThreeImpact::Start(bool windowed) {
    Stop();
    windowedStart = windowed;
    running = true;
}

void TThreeImpact::Stop() {
    if (opened) iEngineClose();
    opened = false;
    running = false;
    initAgain = false;
}

void TThreeImpact::InitAgain() {
    if (!running) return;
    // The open flag stays set. The next Step therefore skips iEngineOpen and only reruns OnInit.
    // When the engine was not open yet, initAgain stays false, and the first Step's own OnInit
    // covers it.
    if (opened) iEngineClose();
    initAgain = opened;
}

void TThreeImpact::Step(std::string* failure) {
    if (!running) return;
    // A throw from opening or OnInit is reported as InitFailure. The stage switches before the
    // frame, so any later throw reports RunFailure.
    const char* stage = InitFailure;
    try {
        if (!opened) {
            if (!iEngineOpen(windowedStart ? 1 : 0))
                throw std::runtime_error("the display could not be opened");
            opened = true;
            if (OnInit) OnInit();
        } else if (initAgain) {
            initAgain = false;
            if (OnInit) OnInit();
        }
        stage = RunFailure;
        iFrameBegin();
        if (OnRun) OnRun();
        iRender();
        if (iExitRequested()) {
            if (OnExit) OnExit();
            // Stop after OnExit clears running, so each later Step returns at once until the next
            // Start.
            Stop();
        }
    } catch (const std::exception& error) {
        if (failure) *failure = std::string(stage) + ": " + error.what();
        Stop();
    }
}
