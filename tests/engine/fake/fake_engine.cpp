// The fake engine's operations: plain bookkeeping that tests can read back.
#include "fake_engine.h"

#include <algorithm>

namespace {

// Shorthand for the one fake engine that every operation below records into.
FakeEngine& F() { return FakeEngine::Get(); }

// Handles are 1-based positions in the list: handle 3 is list[2], and 0, negatives or anything
// past the end give nullptr.
template <typename T>
T* At(std::vector<T>& list, int handle) {
    if (handle < 1 || static_cast<size_t>(handle) > list.size()) return nullptr;
    return &list[static_cast<size_t>(handle - 1)];
}

// One overload per kind lets Used and Destroyed share their checks; songs keep a freed flag
// instead of exists, so alive is its negation.
bool Alive(const FakeSprite& sprite) { return sprite.exists; }
bool Alive(const FakeParticles& particles) { return particles.exists; }
bool Alive(const FakeEmitter& emitter) { return emitter.exists; }
bool Alive(const FakeSong& song) { return !song.freed; }

// The entry of a handle as before, with a fault counted when the handle is not alive.
template <typename T>
T* Used(std::vector<T>& list, int handle, const char* operation, const char* kind) {
    // A destroyed entry is still returned, so callers go on updating it; only the fault count and
    // log show the misuse.
    T* item = At(list, handle);
    if (!item) {
        F().HandleFault(operation, kind, handle, "never made");
    } else if (!Alive(*item)) {
        F().HandleFault(operation, kind, handle, "destroyed");
    }
    return item;
}

// A destroy: the handle must be alive, and is alive no more.
template <typename T>
T* Destroyed(std::vector<T>& list, int handle, const char* operation, const char* kind,
             FakeHandleCount& count) {
    // Only a live handle adds to the kind's destroyed count; faulty destroys leave the count
    // alone, so made minus destroyed stays the number still alive.
    T* item = At(list, handle);
    if (!item) {
        F().HandleFault(operation, kind, handle, "never made");
    } else if (!Alive(*item)) {
        F().HandleFault(operation, kind, handle, "destroyed twice");
    } else {
        count.destroyed++;
    }
    return item;
}

// Textures are stored as bare file names, so whether one is destroyed lives in the parallel
// texturesDestroyed list at the same index.
void UseTexture(int texture, const char* operation) {
    FakeEngine& f = F();
    if (texture < 1 || static_cast<size_t>(texture) > f.textures.size()) {
        f.HandleFault(operation, "texture", texture, "never made");
    } else if (f.texturesDestroyed[static_cast<size_t>(texture - 1)]) {
        f.HandleFault(operation, "texture", texture, "destroyed");
    }
}

// Sounds have no destroy operation here, so only a handle that was never made is a fault.
void UseSound(int sound, const char* operation) {
    if (sound < 1 || static_cast<size_t>(sound) > F().sounds.size())
        F().HandleFault(operation, "sound", sound, "never made");
}

void UseFont(int font, const char* operation) {
    if (font < 1 || static_cast<size_t>(font) > F().fonts.size())
        F().HandleFault(operation, "font", font, "never made");
}

// Sprites and fonts may be made on camera 0, the engine's own.
void UseCamera(int camera, const char* operation, bool noneAllowed = false) {
    // Cameras are only counted, so handle n is valid when it lies in 1..cameras.
    if (noneAllowed && camera == 0) return;
    if (camera < 1 || camera > F().cameras) F().HandleFault(operation, "camera", camera, "never made");
}

// Returns the count after the increment, so the first camera is 1.
int iCameraCreate(float, float, float, float) { return ++F().cameras; }
void iCameraLocationSet(int camera, const TVec3*) { UseCamera(camera, "iCameraLocationSet"); }
void iCameraFovSet(int camera, float) { UseCamera(camera, "iCameraFovSet"); }

// textures and texturesDestroyed grow together to keep one index per handle, and the new size is
// the new handle.
int iTextureCreate(const char* file) {
    F().textures.emplace_back(file);
    F().texturesDestroyed.push_back(false);
    F().textureCount.made++;
    return static_cast<int>(F().textures.size());
}
void iTextureDestroy(int texture) {
    FakeEngine& f = F();
    if (texture < 1 || static_cast<size_t>(texture) > f.textures.size()) {
        f.HandleFault("iTextureDestroy", "texture", texture, "never made");
        return;
    }
    // Clearing the name below makes TextureOf return an empty string for any sprite still set to
    // this texture.
    const auto index = static_cast<size_t>(texture - 1);
    if (f.texturesDestroyed[index]) {
        f.HandleFault("iTextureDestroy", "texture", texture, "destroyed twice");
        return;
    }
    f.texturesDestroyed[index] = true;
    f.textureCount.destroyed++;
    f.textures[index].clear();
}
int iSpriteCreate(const char* mesh, int camera) {
    // Camera 0 passes here because sprites may be made on the engine's own camera.
    UseCamera(camera, "iSpriteCreate", true);
    FakeSprite sprite;
    sprite.mesh = mesh;
    F().sprites.push_back(sprite);
    F().spriteCount.made++;
    return static_cast<int>(F().sprites.size());
}
void iSpriteTextureSwap(int sprite, int texture) {
    // The texture and the sprite are checked on their own, so a bad texture handle is still stored
    // on a live sprite.
    UseTexture(texture, "iSpriteTextureSwap");
    if (auto* s = Used(F().sprites, sprite, "iSpriteTextureSwap", "sprite")) s->texture = texture;
}
// Delegates, so faults from this call are logged under iSpriteTextureSwap.
void iSpriteTextureSet(int sprite, int texture) { iSpriteTextureSwap(sprite, texture); }
void iSpriteScaleSet(int sprite, const TVec2* scale) {
    if (auto* s = Used(F().sprites, sprite, "iSpriteScaleSet", "sprite")) s->scale = *scale;
}
void iSpriteLocationSet(int sprite, const TVec2* location) {
    if (auto* s = Used(F().sprites, sprite, "iSpriteLocationSet", "sprite")) s->location = *location;
}
void iSpriteLocation(int sprite, TVec2* location) {
    if (auto* s = Used(F().sprites, sprite, "iSpriteLocation", "sprite")) *location = s->location;
}
void iSpriteOrientationSet(int sprite, float degrees) {
    if (auto* s = Used(F().sprites, sprite, "iSpriteOrientationSet", "sprite")) s->orientation = degrees;
}
void iSpritePrioritySet(int sprite, int priority) {
    if (auto* s = Used(F().sprites, sprite, "iSpritePrioritySet", "sprite")) s->priority = priority;
}
void iSpriteShow(int sprite) {
    if (auto* s = Used(F().sprites, sprite, "iSpriteShow", "sprite")) s->shown = true;
}
void iSpriteHide(int sprite) {
    if (auto* s = Used(F().sprites, sprite, "iSpriteHide", "sprite")) s->shown = false;
}
void iSpriteRender(int sprite, int) {
    if (auto* s = Used(F().sprites, sprite, "iSpriteRender", "sprite")) s->renders++;
}
// Also hides the sprite, so ShownSpritesWith stops finding it.
void iSpriteDestroy(int sprite) {
    if (auto* s = Destroyed(F().sprites, sprite, "iSpriteDestroy", "sprite", F().spriteCount)) {
        s->exists = false;
        s->shown = false;
    }
}

int iSoundCreate(const char* file, int) {
    F().sounds.emplace_back(file);
    return static_cast<int>(F().sounds.size());
}
// The event is recorded even for a bad handle; the third field holds flags or the loop count
// depending on the call.
void iSoundPlayNow(int sound, int flags) {
    UseSound(sound, "iSoundPlayNow");
    F().soundEvents.push_back({sound, FakeSoundCall::PlayNow, flags});
}
void iSoundPlay(int sound, int loops) {
    UseSound(sound, "iSoundPlay");
    F().soundEvents.push_back({sound, FakeSoundCall::Play, loops});
}
void iSoundStop(int sound, int flags) {
    UseSound(sound, "iSoundStop");
    F().soundEvents.push_back({sound, FakeSoundCall::Stop, flags});
}

int iFontCreate(const char* file, int camera) {
    UseCamera(camera, "iFontCreate", true);
    F().fonts.emplace_back(file);
    return static_cast<int>(F().fonts.size());
}
// The colour is kept as state and copied into each print as it is made, so a later change does not
// alter earlier prints.
void iPrintColorSet(float r, float g, float b, float a) {
    float* c = F().printColor;
    c[0] = r, c[1] = g, c[2] = b, c[3] = a;
}
// Shared by both print calls; the fault is logged under the name of the public call that was used.
void AddPrint(const char* text, const TVec2* location, const TVec2* scale, float spacing, int font,
              bool centered, int mode) {
    UseFont(font, centered ? "iPrintCentered" : "iPrint");
    FakePrint print;
    print.text = text;
    print.location = *location;
    print.scale = *scale;
    print.spacing = spacing;
    print.font = font;
    print.centered = centered;
    print.mode = mode;
    std::copy(F().printColor, F().printColor + 4, print.color);
    F().prints.push_back(print);
}
void iPrint(const char* text, const TVec2* location, const TVec2* scale, float spacing, int font) {
    AddPrint(text, location, scale, spacing, font, false, 0);
}
void iPrintCentered(const char* text, const TVec2* location, const TVec2* scale, float spacing, int font,
                    int mode) {
    AddPrint(text, location, scale, spacing, font, true, mode);
}
// Clears only the current frame's prints; lastPrints from the previous frame stays readable.
void iPrintsHide() {
    F().prints.clear();
    F().printsHideCalls++;
}

// Clicks come from keysClicked, which BeginFrame fills and EndFrame empties, so a click is seen
// only inside one frame.
int iKeyDown(int code) { return F().keysDown.count(code) ? 1 : 0; }
int iKeyClick(int code) { return F().keysClicked.count(code) ? 1 : 0; }
void iEscEnable(int enable) { F().escEnabled = enable != 0; }

int iPadButtonDown(int button) { return F().padButtonsDown.count(button) ? 1 : 0; }
int iPadButtonClick(int button) { return F().padButtonsClicked.count(button) ? 1 : 0; }
// Only six axes are kept; any other axis reads 0.
float iPadAxis(int axis) { return axis >= 0 && axis < 6 ? F().padAxes[axis] : 0; }
int iPadCount() { return F().padCount; }
float iMouseX() { return F().mouseX; }
float iMouseY() { return F().mouseY; }
// Only button 0 is tracked for clicks.
int iMouseButtonClick(int button) { return button == 0 && F().mouseClicked ? 1 : 0; }
void iMouseReset(const TVec2* fraction) { F().mouseResetTo = *fraction; }
void iWindowsMouseHide(int hide) { F().systemMouseHidden = hide != 0; }

// Game time is this stored clock; iWaitUntil only moves it forward, using max so it never goes
// back.
double iSystemTimer() { return F().clock; }
void iExit() { F().exitRequested = true; }

int iParticleCreate(const char* texture, int count) {
    FakeParticles particles;
    particles.texture = texture;
    particles.count = count;
    F().particles.push_back(particles);
    F().particleCount.made++;
    return static_cast<int>(F().particles.size());
}
void iParticleRenderModeSet(int particles, int) {
    Used(F().particles, particles, "iParticleRenderModeSet", "particles");
}
void iParticleGravitySet(int particles, const TVec3*) {
    Used(F().particles, particles, "iParticleGravitySet", "particles");
}
void iParticleAirResistanceSet(int particles, float) {
    Used(F().particles, particles, "iParticleAirResistanceSet", "particles");
}
void iParticleColorSet(int particles, const TVec3* from, const TVec3* to) {
    if (auto* p = Used(F().particles, particles, "iParticleColorSet", "particles")) {
        p->colorFrom = *from;
        p->colorTo = *to;
    }
}
void iParticleLifeTimeSet(int particles, float seconds) {
    if (auto* p = Used(F().particles, particles, "iParticleLifeTimeSet", "particles")) p->lifeTime = seconds;
}
void iParticleShow(int particles) {
    if (auto* p = Used(F().particles, particles, "iParticleShow", "particles")) p->shown = true;
}
// The emitter is made and counted even when its particles handle is faulty.
int iParticleEmitterCreate(int particles) {
    Used(F().particles, particles, "iParticleEmitterCreate", "particles");
    F().emitterCount.made++;
    FakeEmitter emitter;
    emitter.particles = particles;
    F().emitters.push_back(emitter);
    return static_cast<int>(F().emitters.size());
}
void iParticleEmitterLocationSet(int emitter, const TVec3* location) {
    if (auto* e = Used(F().emitters, emitter, "iParticleEmitterLocationSet", "emitter"))
        e->location = *location;
}
void iParticleEmitterDirectionSet(int emitter, const TVec3*, const TVec3*) {
    Used(F().emitters, emitter, "iParticleEmitterDirectionSet", "emitter");
}
void iParticleEmitterScaleSet(int emitter, const TVec2* from, const TVec2* to) {
    if (auto* e = Used(F().emitters, emitter, "iParticleEmitterScaleSet", "emitter")) {
        e->scaleFrom = *from;
        e->scaleTo = *to;
    }
}
void iParticleEmitterEmit(int emitter, int count, int) {
    if (auto* e = Used(F().emitters, emitter, "iParticleEmitterEmit", "emitter")) {
        e->emitCalls++;
        e->lastEmitCount = count;
    }
}
void iParticleEmitterDestroy(int emitter) {
    if (auto* e = Destroyed(F().emitters, emitter, "iParticleEmitterDestroy", "emitter", F().emitterCount))
        e->exists = false;
}
void iParticleDestroy(int particles) {
    if (auto* p = Destroyed(F().particles, particles, "iParticleDestroy", "particles", F().particleCount))
        p->exists = false;
}

// A file listed in missingSongs fails with 0 and is neither stored nor counted.
int SongLoadFromFile(const char* file) {
    if (F().missingSongs.count(file)) return 0;
    FakeSong song;
    song.file = file;
    F().songs.push_back(song);
    F().songCount.made++;
    return static_cast<int>(F().songs.size());
}
// Loading from a resource always fails.
int SongLoadFromResource(const char*) { return 0; }
void SongPlay(int song) {
    if (auto* s = Used(F().songs, song, "SongPlay", "song")) s->playing = true;
}
int SongGetOrder(int song) {
    // A faulty handle that was never made reads as order 0.
    auto* s = Used(F().songs, song, "SongGetOrder", "song");
    return s ? s->order : 0;
}
void SongFree(int song) {
    if (auto* s = Destroyed(F().songs, song, "SongFree", "song", F().songCount)) {
        s->freed = true;
        s->playing = false;
    }
}

int iWindowCreate(const char* caption, int, int) {
    F().windowCreated = true;
    F().windowCaption = caption;
    return 1;
}
// Stores the minimized argument as given.
void iWindowShow(int minimized) { F().windowShown = minimized; }
void iWindowDestroy() { F().windowCreated = false; }
// Window events are a queue that tests fill; each call takes the oldest one, and weNone is
// returned once the queue is empty.
int iWindowEvent() {
    if (F().windowEvents.empty()) return weNone;
    int kind = F().windowEvents.front();
    F().windowEvents.pop_front();
    return kind;
}
void iWindowFieldRect(int* rect) { std::copy(F().fieldRect, F().fieldRect + 4, rect); }
void iCursorPos(int* xy) { std::copy(F().cursor, F().cursor + 2, xy); }
void iCursorPosSet(int x, int y) {
    F().cursor[0] = x;
    F().cursor[1] = y;
}
void iMessageBox(const char* text, const char*) { F().messageBoxes.emplace_back(text); }

// Clearing exitRequested keeps an earlier iExit from ending the next run; engineOpens counts how
// often the engine was opened.
int iEngineOpen(int) {
    F().engineOpen = true;
    F().engineOpens++;
    F().exitRequested = false;
    return 1;
}
void iEngineClose() { F().engineOpen = false; }
// A frame runs between iFrameBegin and iRender, which is when clicks are live and prints gather.
void iFrameBegin() { F().BeginFrame(); }
void iRender() { F().EndFrame(); }
int iExitRequested() { return F().exitRequested ? 1 : 0; }
void iWaitUntil(double time) { F().clock = std::max(F().clock, time); }

// The operations macro binds each engine operation to the function of the same name in this
// namespace; the table starts zeroed.
TEngineTable MakeTable() {
    TEngineTable table{};
#define COOPWARD_FAKE_BIND(ret, name, params, args) table.name = &name;
    COOPWARD_ENGINE_OPERATIONS(COOPWARD_FAKE_BIND)
#undef COOPWARD_FAKE_BIND
    return table;
}

}  // namespace

FakeEngine& FakeEngine::Get() {
    // Never destroyed: objects the game keeps until the program ends still call the engine then.
    static FakeEngine* engine = new FakeEngine;
    return *engine;
}

// Assigns a fresh default engine in place, so references to the singleton held elsewhere stay
// valid.
void FakeEngine::Reset() { *this = FakeEngine(); }

// Every fault is counted, but only the first 20 are logged, so the log stays short when a loop
// misuses a handle.
void FakeEngine::HandleFault(const char* operation, const char* kind, int handle, const char* what) {
    handleFaults++;
    if (handleFaultLog.size() < 20)
        handleFaultLog.push_back(std::string(operation) + ": " + kind + " " + std::to_string(handle) + " " +
                                 what);
}

// The key is held at once, but its click waits in the pending set until the next BeginFrame makes
// it visible for that frame.
void FakeEngine::PressKey(int code) {
    keysDown.insert(code);
    pendingKeyClicks.insert(code);
}

// With no pad connected, presses are ignored.
void FakeEngine::PressPad(int button) {
    if (padCount == 0) return;
    padButtonsDown.insert(button);
    pendingPadClicks.insert(button);
}

// Zeroes the pad count, the held buttons and all six axes.
void FakeEngine::RemovePad() {
    padCount = 0;
    padButtonsDown.clear();
    std::fill(std::begin(padAxes), std::end(padAxes), 0.0f);
}

// Moves the clicks gathered since the last frame into the sets the engine calls read, and empties
// the pending ones.
void FakeEngine::BeginFrame() {
    keysClicked = pendingKeyClicks;
    pendingKeyClicks.clear();
    padButtonsClicked = pendingPadClicks;
    pendingPadClicks.clear();
    mouseClicked = pendingMouseClick;
    pendingMouseClick = false;
}

// Keeps the finished frame's prints in lastPrints for tests to inspect after iRender, and ends
// this frame's clicks.
void FakeEngine::EndFrame() {
    lastPrints = prints;
    prints.clear();
    keysClicked.clear();
    padButtonsClicked.clear();
    mouseClicked = false;
}

// Returns an empty string when the sprite has no valid texture handle; a destroyed texture also
// gives an empty string because its name was cleared.
std::string FakeEngine::TextureOf(int sprite) const {
    int texture = Sprite(sprite).texture;
    if (texture < 1 || static_cast<size_t>(texture) > textures.size()) return "";
    return textures[static_cast<size_t>(texture - 1)];
}

// Handles are list positions plus one, matching At.
std::vector<int> FakeEngine::ShownSpritesWith(const std::string& file) const {
    std::vector<int> found;
    for (size_t i = 0; i < sprites.size(); i++) {
        int handle = static_cast<int>(i + 1);
        if (sprites[i].shown && TextureOf(handle) == file) found.push_back(handle);
    }
    return found;
}

int FakeEngine::CountSoundCalls(int sound, FakeSoundCall call) const {
    return static_cast<int>(
        std::count_if(soundEvents.begin(), soundEvents.end(),
                      [&](const FakeSoundEvent& e) { return e.sound == sound && e.call == call; }));
}

// Searches the prints of the frame in progress first, then those of the last finished frame, and
// returns the first match.
const FakePrint* FakeEngine::FindPrint(const std::string& text) const {
    for (const auto* list : {&prints, &lastPrints}) {
        for (const FakePrint& print : *list) {
            if (print.text == text) return &print;
        }
    }
    return nullptr;
}

bool FakeEngine::Printed(const std::string& text) const { return FindPrint(text) != nullptr; }

// The table is built once and shared; it holds plain function pointers, so a Reset does not affect
// it.
const TEngineTable& FakeEngine::Table() const {
    static const TEngineTable table = MakeTable();
    return table;
}

// Resets before handing the table to LibInit, so the game starts against a clean fake, and returns
// the fake for tests to drive and inspect.
FakeEngine& InstallFakeEngine() {
    FakeEngine& fake = FakeEngine::Get();
    fake.Reset();
    LibInit(&fake.Table());
    return fake;
}
