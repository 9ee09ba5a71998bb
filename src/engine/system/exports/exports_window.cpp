// Exported operations: the main window, its events, the system cursor, message boxes, and
// the steps of the engine loop.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "bytes/windows_1252.h"
#include "engine/system/exports/clock.h"
#include "engine/system/exports/engine_state.h"
#include "engine/system/exports/exports.h"
#include "engine/system/exports/message_text.h"
#include "engine/system/input/virtual_pad.h"
#include "engine/system/present/last_frame.h"
#include "engine/system/present/scene_renderer.h"
#include "engine/system/present/system_cursor.h"
#include "platform/platform.h"

namespace {
constexpr float LongestParticleStep = 0.1f;  // seconds; a stalled frame must not fling particles

// Between frames, once every window event is taken. A loop that holds renders nothing, yet the
// window system may discard any part of the window meanwhile (covered, unmapped, moved to
// another desktop, a new window or compositing manager): the last frame is drawn again there,
// with the still picture's refresh, without stepping anything.
void AfterWindowEvents(TEngineState& engine) {
    SDL_Renderer* renderer = engine.window.Renderer();
    if (!engine.renderedSincePump && engine.frameKept && renderer)
        engine.presenter.ShowAgain(engine.window.Handle(), renderer, engine.frame);
    engine.renderedSincePump = false;
    WriteLastFrameIfAsked(renderer, engine.window.Handle(), engine.frameKept ? &engine.frame : nullptr);
}

}  // namespace

int iWindowCreate(const char* caption, int clientWidth, int clientHeight) {
    return Engine().window.Create(caption ? caption : "", clientWidth, clientHeight) ? 1 : 0;
}

void iWindowShow(int minimized) {
    TEngineState& engine = Engine();
    engine.window.Show(minimized != 0, engine.presenter);
}

void iWindowDestroy() {
    TEngineState& engine = Engine();
    engine.frameKept = false;              // its textures go with the renderer
    engine.textures.SetRenderer(nullptr);  // before the renderer that holds the textures goes
    engine.presenter.ForgetRenderer();
    engine.window.Destroy();
}

int iWindowEvent() {
    TEngineState& engine = Engine();
    StepVirtualPad();
    PumpEvents(engine);
    if (engine.windowEvents.empty()) {
        AfterWindowEvents(engine);
        return weNone;
    }
    const int kind = engine.windowEvents.front();
    engine.windowEvents.pop_front();
    return kind;
}

void iWindowFieldRect(int* rect) {
    if (rect) Engine().window.FieldOnScreen(rect);
}

void iCursorPos(int* xy) {
    if (!xy) return;
    xy[0] = xy[1] = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) ReadSystemCursor(Engine().window.Handle(), xy[0], xy[1]);
}

void iCursorPosSet(int x, int y) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_WarpMouseGlobal(x, y);
}

void iMessageBox(const char* text, const char* caption) {
    const std::string body = Utf8FromWindows1252(WrapMessage(text ? text : ""));
    const std::string title = Utf8FromWindows1252(caption ? caption : "");
    std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
    // SDL shows the box from a process of its own on X11: it must not outlive the game.
    const Platform::TForkedHelpersEndWithUs boxEndsWithUs;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), body.c_str(),
                             Engine().window.Handle());
}

int iEngineOpen(int windowed) {
    TEngineState& engine = Engine();
    if (!engine.window.Open(windowed != 0, engine.presenter)) return 0;
    engine.textures.SetRenderer(engine.window.Renderer());
    StartPads();
    StartVirtualPad();
    engine.presenter.Invalidate();
    engine.ClearScene();
    engine.exitRequested = false;
    engine.escapeEnds = true;
    engine.lastRender = ClockSeconds();
    return 1;
}

void iEngineClose() { Engine().ClearScene(); }

void iFrameBegin() {
    TEngineState& engine = Engine();
    StepVirtualPad();
    PumpEvents(engine);
    engine.input.BeginFrame();
    engine.pads.BeginFrame();
}

void iRender() {
    TEngineState& engine = Engine();
    const double now = ClockSeconds();
    const float elapsed = static_cast<float>(now - engine.lastRender);
    engine.lastRender = now;
    engine.particles.Step(elapsed < LongestParticleStep ? elapsed : LongestParticleStep);
    if (SDL_Renderer* renderer = engine.window.Renderer()) {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        RecordScene(engine.frame, engine.window.FieldInOutput(), width, height, engine.Scene());
        engine.presenter.Show(engine.window.Handle(), renderer, engine.frame, engine.textures.Copies());
        engine.frameKept = true;
        engine.renderedSincePump = true;
    }
    engine.text.ForgetPrinted();
}

int iExitRequested() { return Engine().exitRequested ? 1 : 0; }

void iWaitUntil(double time) { SleepUntil(time); }
