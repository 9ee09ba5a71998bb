// Exported operations: keys, mouse and time.
#include <SDL.h>

#include "engine/system/exports/clock.h"
#include "engine/system/exports/engine_state.h"
#include "engine/system/exports/exports.h"

// Returns 1 or 0 rather than bool for the C interface.
int iKeyDown(int code) { return Engine().input.KeyDown(code) ? 1 : 0; }

int iKeyClick(int code) { return Engine().input.KeyClick(code) ? 1 : 0; }

void iEscEnable(int enable) { Engine().escapeEnds = enable != 0; }

int iPadButtonDown(int button) { return Engine().pads.ButtonDown(button) ? 1 : 0; }

int iPadButtonClick(int button) { return Engine().pads.ButtonClick(button) ? 1 : 0; }

float iPadAxis(int axis) { return Engine().pads.Axis(axis); }

int iPadCount() { return Engine().pads.Count(); }

float iMouseX() {
    const TEngineState& engine = Engine();
    // FractionOf measures the pointer against the field's placement in the window, so the result
    // is a fraction of the field, not of the window.
    return engine.window.FieldInWindow().FractionOf(engine.pointerX, engine.pointerY).x;
}

float iMouseY() {
    const TEngineState& engine = Engine();
    return engine.window.FieldInWindow().FractionOf(engine.pointerX, engine.pointerY).y;
}

int iMouseButtonClick(int button) { return Engine().input.ButtonClick(button) ? 1 : 0; }

void iMouseReset(const TVec2* fraction) {
    TEngineState& engine = Engine();
    if (!fraction) return;
    const TFieldPlacement field = engine.window.FieldInWindow();
    engine.pointerX = field.left + fraction->x * field.Width();
    engine.pointerY = field.top + fraction->y * field.Height();
    // The system pointer moves only when a window exists, and to whole pixels; otherwise only the
    // stored position changes.
    if (engine.window.Handle()) {
        SDL_WarpMouseInWindow(engine.window.Handle(), static_cast<int>(engine.pointerX),
                              static_cast<int>(engine.pointerY));
    }
}

void iWindowsMouseHide(int hide) {
    // Before video is up this does nothing.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
}

// Real steady-clock seconds, or the scripted frame clock's time when that is on.
double iSystemTimer() { return ClockSeconds(); }

// Only raises the flag; the frame loop decides when to end.
void iExit() { Engine().exitRequested = true; }
