// The headless engine: every operation does nothing unless the game's logic needs its answer.
#include "replay/headless_engine.h"

#include <cmath>
#include <unordered_map>
#include <utility>

namespace {

// The one state shared by every headless operation; HeadlessEngine replaces it with a fresh one.
struct THeadless {
    double clock = 0;
    THeadlessInput input;
    bool clicked = false;  // in this frame
    int keyPressed = 0;    // in this frame
    // A single counter serves cameras, textures, sprites, sounds, fonts, particles, emitters and
    // songs. The first handle is 1, so no handle is 0, and a texture never shares a number with a
    // sprite.
    int handles = 0;       // one count for every kind: a handle is never reused
    // Positions the game sets and later reads back, keyed by sprite handle.
    std::unordered_map<int, TVec2> spriteLocations;
};

THeadless& Headless() {
    static THeadless headless;
    return headless;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
// For each operation in the engine's list, generates a function that ignores its arguments and
// returns a value-initialised result: 0, a null pointer, or nothing for void.
#define COOPWARD_HEADLESS_NOTHING(ret, name, params, args) \
    ret Nothing_##name params { return ret(); }
COOPWARD_ENGINE_OPERATIONS(COOPWARD_HEADLESS_NOTHING)
#undef COOPWARD_HEADLESS_NOTHING

int NewHandle() { return ++Headless().handles; }
int CameraCreate(float, float, float, float) { return NewHandle(); }
int TextureCreate(const char*) { return NewHandle(); }
int SpriteCreate(const char*, int) { return NewHandle(); }
int SoundCreate(const char*, int) { return NewHandle(); }
int FontCreate(const char*, int) { return NewHandle(); }
int ParticleCreate(const char*, int) { return NewHandle(); }
int ParticleEmitterCreate(int) { return NewHandle(); }
int SongLoadFromFile(const char*) { return NewHandle(); }
int SongLoadFromResource(const char*) { return NewHandle(); }
#pragma GCC diagnostic pop

// A null location is ignored, leaving any stored place unchanged.
void SpriteLocationSet(int sprite, const TVec2* location) {
    if (location) Headless().spriteLocations[sprite] = *location;
}
// A sprite never placed, or already destroyed, reads back as (0, 0).
void SpriteLocation(int sprite, TVec2* location) {
    if (!location) return;
    const auto& locations = Headless().spriteLocations;
    const auto found = locations.find(sprite);
    *location = found != locations.end() ? found->second : TVec2{0, 0};
}
void SpriteDestroy(int sprite) { Headless().spriteLocations.erase(sprite); }
double SystemTimer() { return Headless().clock; }
// The clock only moves forward, and only here. Example: at 2.0, WaitUntil(1.5) leaves 2.0, while
// WaitUntil(2.016) moves it to 2.016.
void WaitUntil(double time) {
    if (time > Headless().clock) Headless().clock = time;
}
int WindowCreate(const char*, int, int) { return 1; }
void FrameBegin() {
    THeadless& headless = Headless();
    // The scripted click and key press are moved into this frame and cleared in the input, so each
    // one counts for exactly one frame.
    headless.clicked = std::exchange(headless.input.click, false);
    headless.keyPressed = std::exchange(headless.input.keyPress, 0);
}
int KeyDown(int code) {
    const THeadless& headless = Headless();
    // Codes outside 0..255 are never held. A key pressed this frame also reads as held. Code 0
    // never matches the pressed key, because keyPress 0 means no key.
    const bool held = code >= 0 && code < 256 && headless.input.keysDown[static_cast<size_t>(code)];
    return held || (code != 0 && code == headless.keyPressed) ? 1 : 0;
}
int KeyClick(int code) { return code != 0 && code == Headless().keyPressed ? 1 : 0; }
int WindowEvent() {
    auto& events = Headless().input.windowEvents;
    // An empty queue answers weNone each time it is asked.
    if (events.empty()) return weNone;
    const int event = events.front();
    events.pop_front();
    return event;
}
// Only button 0 ever clicks.
int MouseButtonClick(int button) { return button == 0 && Headless().clicked ? 1 : 0; }
float MouseX() { return Headless().input.pointerX; }
float MouseY() { return Headless().input.pointerY; }
// The field is fixed at 800 by 600 pixels from the window's top left, matching CursorPos below.
void WindowFieldRect(int* rect) {
    if (!rect) return;
    rect[0] = rect[1] = 0;
    rect[2] = 800;
    rect[3] = 600;
}
void CursorPos(int* xy) {
    if (!xy) return;
    // Fractions become pixels of the fixed 800x600 field: a pointer at (0.5, 0.25) gives (400,
    // 150).
    xy[0] = static_cast<int>(std::lround(Headless().input.pointerX * 800));
    xy[1] = static_cast<int>(std::lround(Headless().input.pointerY * 600));
}
int EngineOpen(int) { return 1; }

}  // namespace

THeadlessInput& HeadlessInput() { return Headless().input; }

// The table is static and reused, so each call returns the same pointer with every field set
// again.
const TEngineTable* HeadlessEngine(double seconds) {
    static TEngineTable table{};
// Every field first gets its do-nothing function. The assignments below then replace those whose
// answers the game's logic needs.
#define COOPWARD_HEADLESS_FIELD(ret, name, params, args) table.name = Nothing_##name;
    COOPWARD_ENGINE_OPERATIONS(COOPWARD_HEADLESS_FIELD)
#undef COOPWARD_HEADLESS_FIELD
    table.iCameraCreate = CameraCreate;
    table.iTextureCreate = TextureCreate;
    table.iSpriteCreate = SpriteCreate;
    table.iSoundCreate = SoundCreate;
    table.iFontCreate = FontCreate;
    table.iParticleCreate = ParticleCreate;
    table.iParticleEmitterCreate = ParticleEmitterCreate;
    table.SongLoadFromFile = SongLoadFromFile;
    table.SongLoadFromResource = SongLoadFromResource;
    table.iSpriteLocationSet = SpriteLocationSet;
    table.iSpriteLocation = SpriteLocation;
    table.iSpriteDestroy = SpriteDestroy;
    table.iSystemTimer = SystemTimer;
    table.iWaitUntil = WaitUntil;
    table.iWindowCreate = WindowCreate;
    table.iEngineOpen = EngineOpen;
    table.iFrameBegin = FrameBegin;
    table.iMouseButtonClick = MouseButtonClick;
    table.iKeyDown = KeyDown;
    table.iKeyClick = KeyClick;
    table.iWindowEvent = WindowEvent;
    table.iMouseX = MouseX;
    table.iMouseY = MouseY;
    table.iWindowFieldRect = WindowFieldRect;
    table.iCursorPos = CursorPos;
    // The state is replaced after the table is filled, dropping earlier handles, sprite places and
    // scripted input.
    Headless() = THeadless{};
    Headless().clock = seconds;
    return &table;
}
