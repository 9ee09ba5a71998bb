// The fake engine's operations: plain bookkeeping that tests can read back.
#include "fake_engine.h"

#include <algorithm>

namespace {

FakeEngine& F() { return FakeEngine::Get(); }

template <typename T>
T* At(std::vector<T>& list, int handle) {
    if (handle < 1 || static_cast<size_t>(handle) > list.size()) return nullptr;
    return &list[static_cast<size_t>(handle - 1)];
}

int iCameraCreate(float, float, float, float) { return 1; }
void iCameraLocationSet(int, const TVec3*) {}
void iCameraFovSet(int, float) {}

int iTextureCreate(const char* file) {
    F().textures.emplace_back(file);
    return static_cast<int>(F().textures.size());
}
void iTextureDestroy(int texture) {
    if (auto* t = At(F().textures, texture)) t->clear();
}
int iSpriteCreate(const char* mesh, int) {
    FakeSprite sprite;
    sprite.mesh = mesh;
    F().sprites.push_back(sprite);
    return static_cast<int>(F().sprites.size());
}
void iSpriteTextureSwap(int sprite, int texture) {
    if (auto* s = At(F().sprites, sprite)) s->texture = texture;
}
void iSpriteTextureSet(int sprite, int texture) { iSpriteTextureSwap(sprite, texture); }
void iSpriteScaleSet(int sprite, const TVec2* scale) {
    if (auto* s = At(F().sprites, sprite)) s->scale = *scale;
}
void iSpriteLocationSet(int sprite, const TVec2* location) {
    if (auto* s = At(F().sprites, sprite)) s->location = *location;
}
void iSpriteLocation(int sprite, TVec2* location) {
    if (auto* s = At(F().sprites, sprite)) *location = s->location;
}
void iSpriteOrientationSet(int sprite, float degrees) {
    if (auto* s = At(F().sprites, sprite)) s->orientation = degrees;
}
void iSpritePrioritySet(int sprite, int priority) {
    if (auto* s = At(F().sprites, sprite)) s->priority = priority;
}
void iSpriteShow(int sprite) {
    if (auto* s = At(F().sprites, sprite)) s->shown = true;
}
void iSpriteHide(int sprite) {
    if (auto* s = At(F().sprites, sprite)) s->shown = false;
}
void iSpriteRender(int sprite, int) {
    if (auto* s = At(F().sprites, sprite)) s->renders++;
}
void iSpriteDestroy(int sprite) {
    if (auto* s = At(F().sprites, sprite)) {
        s->exists = false;
        s->shown = false;
    }
}

int iSoundCreate(const char* file, int) {
    F().sounds.emplace_back(file);
    return static_cast<int>(F().sounds.size());
}
void iSoundPlayNow(int sound, int flags) {
    F().soundEvents.push_back({sound, FakeSoundCall::PlayNow, flags});
}
void iSoundPlay(int sound, int loops) { F().soundEvents.push_back({sound, FakeSoundCall::Play, loops}); }
void iSoundStop(int sound, int flags) { F().soundEvents.push_back({sound, FakeSoundCall::Stop, flags}); }

int iFontCreate(const char* file, int) {
    F().fonts.emplace_back(file);
    return static_cast<int>(F().fonts.size());
}
void iPrintColorSet(float r, float g, float b, float a) {
    float* c = F().printColor;
    c[0] = r, c[1] = g, c[2] = b, c[3] = a;
}
void AddPrint(const char* text, const TVec2* location, const TVec2* scale, float spacing, int font,
              bool centered, int mode) {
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
void iPrintsHide() {
    F().prints.clear();
    F().printsHideCalls++;
}

int iKeyDown(int code) { return F().keysDown.count(code) ? 1 : 0; }
int iKeyClick(int code) { return F().keysClicked.count(code) ? 1 : 0; }
void iEscEnable(int enable) { F().escEnabled = enable != 0; }

float iMouseX() { return F().mouseX; }
float iMouseY() { return F().mouseY; }
int iMouseButtonClick(int button) { return button == 0 && F().mouseClicked ? 1 : 0; }
void iMouseReset(const TVec2* fraction) { F().mouseResetTo = *fraction; }
void iWindowsMouseHide(int hide) { F().systemMouseHidden = hide != 0; }

double iSystemTimer() { return F().clock; }
void iExit() { F().exitRequested = true; }

int iParticleCreate(const char* texture, int count) {
    FakeParticles particles;
    particles.texture = texture;
    particles.count = count;
    F().particles.push_back(particles);
    return static_cast<int>(F().particles.size());
}
void iParticleRenderModeSet(int, int) {}
void iParticleGravitySet(int, const TVec3*) {}
void iParticleAirResistanceSet(int, float) {}
void iParticleColorSet(int particles, const TVec3* from, const TVec3* to) {
    if (auto* p = At(F().particles, particles)) {
        p->colorFrom = *from;
        p->colorTo = *to;
    }
}
void iParticleLifeTimeSet(int particles, float seconds) {
    if (auto* p = At(F().particles, particles)) p->lifeTime = seconds;
}
void iParticleShow(int particles) {
    if (auto* p = At(F().particles, particles)) p->shown = true;
}
int iParticleEmitterCreate(int particles) {
    FakeEmitter emitter;
    emitter.particles = particles;
    F().emitters.push_back(emitter);
    return static_cast<int>(F().emitters.size());
}
void iParticleEmitterLocationSet(int emitter, const TVec3* location) {
    if (auto* e = At(F().emitters, emitter)) e->location = *location;
}
void iParticleEmitterDirectionSet(int, const TVec3*, const TVec3*) {}
void iParticleEmitterScaleSet(int emitter, const TVec2* from, const TVec2* to) {
    if (auto* e = At(F().emitters, emitter)) {
        e->scaleFrom = *from;
        e->scaleTo = *to;
    }
}
void iParticleEmitterEmit(int emitter, int count, int) {
    if (auto* e = At(F().emitters, emitter)) {
        e->emitCalls++;
        e->lastEmitCount = count;
    }
}
void iParticleEmitterDestroy(int emitter) {
    if (auto* e = At(F().emitters, emitter)) e->exists = false;
}
void iParticleDestroy(int particles) {
    if (auto* p = At(F().particles, particles)) p->exists = false;
}

int SongLoadFromFile(const char* file) {
    if (F().missingSongs.count(file)) return 0;
    FakeSong song;
    song.file = file;
    F().songs.push_back(song);
    return static_cast<int>(F().songs.size());
}
int SongLoadFromResource(const char*) { return 0; }
void SongPlay(int song) {
    if (auto* s = At(F().songs, song)) s->playing = true;
}
int SongGetOrder(int song) {
    auto* s = At(F().songs, song);
    return s ? s->order : 0;
}
void SongFree(int song) {
    if (auto* s = At(F().songs, song)) {
        s->freed = true;
        s->playing = false;
    }
}

int iWindowCreate(const char* caption, int, int) {
    F().windowCreated = true;
    F().windowCaption = caption;
    return 1;
}
void iWindowShow(int minimized) { F().windowShown = minimized; }
void iWindowDestroy() { F().windowCreated = false; }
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

int iEngineOpen(int) {
    F().engineOpen = true;
    F().engineOpens++;
    F().exitRequested = false;
    return 1;
}
void iEngineClose() { F().engineOpen = false; }
void iFrameBegin() { F().BeginFrame(); }
void iRender() { F().EndFrame(); }
int iExitRequested() { return F().exitRequested ? 1 : 0; }
void iWaitUntil(double time) { F().clock = std::max(F().clock, time); }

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

void FakeEngine::Reset() { *this = FakeEngine(); }

void FakeEngine::PressKey(int code) {
    keysDown.insert(code);
    pendingKeyClicks.insert(code);
}

void FakeEngine::BeginFrame() {
    keysClicked = pendingKeyClicks;
    pendingKeyClicks.clear();
    mouseClicked = pendingMouseClick;
    pendingMouseClick = false;
}

void FakeEngine::EndFrame() {
    lastPrints = prints;
    prints.clear();
    keysClicked.clear();
    mouseClicked = false;
}

std::string FakeEngine::TextureOf(int sprite) const {
    int texture = Sprite(sprite).texture;
    if (texture < 1 || static_cast<size_t>(texture) > textures.size()) return "";
    return textures[static_cast<size_t>(texture - 1)];
}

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

const FakePrint* FakeEngine::FindPrint(const std::string& text) const {
    for (const auto* list : {&prints, &lastPrints}) {
        for (const FakePrint& print : *list) {
            if (print.text == text) return &print;
        }
    }
    return nullptr;
}

bool FakeEngine::Printed(const std::string& text) const { return FindPrint(text) != nullptr; }

const TEngineTable& FakeEngine::Table() const {
    static const TEngineTable table = MakeTable();
    return table;
}

FakeEngine& InstallFakeEngine() {
    FakeEngine& fake = FakeEngine::Get();
    fake.Reset();
    LibInit(&fake.Table());
    return fake;
}
