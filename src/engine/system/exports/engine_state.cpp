// The engine's one state object and its event pump.
#include "engine/system/exports/engine_state.h"

#include <SDL.h>

#include <string>

#include "engine/engine_api.h"
#include "engine/system/basics/missing_files.h"
#include "engine/system/input/scan_codes.h"

// Empties sprites, texts, particles and sound effects and releases every held key and pad button,
// so nothing held before a restart reads as down in the new scene; textures, songs and music are
// left untouched.
void TEngineState::ClearScene() {
    sprites.Clear();
    text.Clear();
    particles.Clear();
    sounds.Clear();
    input.ReleaseAll();
    pads.ReleaseAll();
}

// Built on the first call (a function-local static, so every caller, on any thread, gets the same
// object) and never deleted, so its destructor never runs at exit.
TEngineState& Engine() {
    static TEngineState* state = new TEngineState;
    return *state;
}

namespace {

// Turns SDL window events into presenter invalidations and TWindowEventKind values queued for
// iWindowEvent; kinds not listed are dropped.
void WindowEvent(TEngineState& engine, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MOVED:
            engine.presenter.Invalidate();  // the window system lost what was shown
            break;
        // A window close and SDL_QUIT, handled in PumpEvents, both queue weClose, so the game sees
        // one kind of close.
        case SDL_WINDOWEVENT_CLOSE:
            engine.windowEvents.push_back(weClose);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            engine.window.MinimisingDone();
            engine.windowEvents.push_back(weMinimize);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            // A full-screen window may report itself maximised; only the player's maximize of a
            // window is the game's maximize command.
            if (!(SDL_GetWindowFlags(SDL_GetWindowFromID(event.windowID)) & SDL_WINDOW_FULLSCREEN)) {
                engine.windowEvents.push_back(weMaximize);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine.presenter.Invalidate();
            engine.windowEvents.push_back(weActivate);
            break;
        // Key and button releases made while another window has focus may never arrive here, so
        // everything is released now rather than left stuck down.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine.input.ReleaseAll();
            engine.pads.ReleaseAll();
            engine.windowEvents.push_back(weDeactivate);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            engine.presenter.Invalidate();
            engine.window.MinimisingDone();
            engine.windowEvents.push_back(weRestore);
            break;
        // A size change only redraws and keeps the field's size; the game gets no event for it.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            engine.presenter.Invalidate();
            engine.window.KeepFieldSize();
            break;
        default:
            break;
    }
}

// SDL opens a device that is already open again by counting it, so a pad announced twice is
// closed once more and kept open once.
void OpenPad(TEngineState& engine, int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    // The map is keyed by instance id, because removal, button and axis events name a pad by
    // instance id, while the added event gives a device index.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // A second open of the same device yields the same instance id, so emplace fails and the extra
    // reference is closed again.
    if (!engine.controllers.emplace(id, controller).second) {
        SDL_GameControllerClose(controller);
        return;
    }
    engine.pads.Added(id);
}

// An id that is not open (never opened, or already closed) is ignored, so a repeated removal does
// nothing.
void ClosePad(TEngineState& engine, SDL_JoystickID id) {
    const auto found = engine.controllers.find(id);
    if (found == engine.controllers.end()) return;
    SDL_GameControllerClose(found->second);
    engine.controllers.erase(found);
    engine.pads.Removed(id);
}

// Left, right and middle become 0, 1 and 2; any other button gives -1, which is passed on to
// ButtonPressed as it is.
int ButtonIndex(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return 0;
    if (button == SDL_BUTTON_RIGHT) return 1;
    if (button == SDL_BUTTON_MIDDLE) return 2;
    return -1;
}

// The engine's pad numbering must equal SDL's, because PumpEvents hands SDL's button and axis
// numbers straight to pads; any mismatch fails the build.
static_assert(PadA == SDL_CONTROLLER_BUTTON_A && PadB == SDL_CONTROLLER_BUTTON_B &&
              PadStart == SDL_CONTROLLER_BUTTON_START && PadUp == SDL_CONTROLLER_BUTTON_DPAD_UP &&
              PadRight == SDL_CONTROLLER_BUTTON_DPAD_RIGHT && PadButtonCount == SDL_CONTROLLER_BUTTON_MAX);
static_assert(PadLeftX == SDL_CONTROLLER_AXIS_LEFTX && PadLeftY == SDL_CONTROLLER_AXIS_LEFTY &&
              PadRightTrigger == SDL_CONTROLLER_AXIS_TRIGGERRIGHT && PadAxisCount == SDL_CONTROLLER_AXIS_MAX);

}  // namespace

// SDL reads its own mapping database and, at this start, the extra mappings of the environment
// (SDL_GAMECONTROLLERCONFIG, SDL_GAMECONTROLLERCONFIG_FILE).
bool StartPads() {
    // Already started: true again without another SDL_InitSubSystem.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        ReportOnce(std::string("no game controllers: ") + SDL_GetError());
        return false;
    }
    return true;
}

// Without video there is no window and no events to take. Otherwise the queue is drained
// completely on each call.
void PumpEvents(TEngineState& engine) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    engine.window.KeepMinimising();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                engine.windowEvents.push_back(weClose);
                break;
            case SDL_WINDOWEVENT:
                WindowEvent(engine, event.window);
                break;
            case SDL_KEYDOWN: {
                // Keys reach the input state as PC scan codes, with auto-repeat passed as a flag.
                const int code = PcScanCode(event.key.keysym.scancode);
                engine.input.KeyPressed(code, event.key.repeat != 0);
                // Escape ends the game only on its first press, never on a repeat, and only while
                // iEscEnable has not turned it off.
                if (code == KeyEscape && engine.escapeEnds && !event.key.repeat) engine.exitRequested = true;
                break;
            }
            case SDL_KEYUP:
                engine.input.KeyReleased(PcScanCode(event.key.keysym.scancode));
                break;
            // The pointer is kept in window coordinates; iMouseX and iMouseY convert it to the
            // field.
            case SDL_MOUSEMOTION:
                engine.pointerX = static_cast<float>(event.motion.x);
                engine.pointerY = static_cast<float>(event.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A click also moves the pointer, so a click with no motion before it lands where
                // it was made.
                engine.pointerX = static_cast<float>(event.button.x);
                engine.pointerY = static_cast<float>(event.button.y);
                engine.input.ButtonPressed(ButtonIndex(event.button.button));
                break;
            case SDL_CONTROLLERDEVICEADDED:
                OpenPad(engine, event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                ClosePad(engine, event.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                engine.pads.ButtonPressed(event.cbutton.which, event.cbutton.button);
                break;
            case SDL_CONTROLLERBUTTONUP:
                engine.pads.ButtonReleased(event.cbutton.which, event.cbutton.button);
                break;
            case SDL_CONTROLLERAXISMOTION:
                engine.pads.AxisMoved(event.caxis.which, event.caxis.axis, event.caxis.value);
                break;
            default:
                break;
        }
    }
}
