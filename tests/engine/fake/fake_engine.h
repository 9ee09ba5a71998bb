// A fake engine for tests: the same operation table as the real one, over plain data that a
// test scripts (clock, keys, clicks, cursor) and inspects (sprites, prints, sounds, songs).
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/engine_api.h"

struct FakeSprite {
    bool exists = true;
    bool shown = false;
    std::string mesh;
    int texture = 0;
    TVec2 location{0, 0};
    TVec2 scale{1, 1};
    float orientation = 0;
    int priority = 0;  // 0: never set
    int renders = 0;   // iSpriteRender calls
};

struct FakePrint {
    std::string text;
    TVec2 location{0, 0};
    TVec2 scale{1, 1};
    float spacing = 0;
    int font = 0;
    bool centered = false;
    int mode = 0;
    float color[4] = {1, 1, 1, 1};
};

enum class FakeSoundCall { PlayNow, Play, Stop };

struct FakeSoundEvent {
    int sound;
    FakeSoundCall call;
    int argument;
};

struct FakeParticles {
    bool exists = true;
    std::string texture;
    int count = 0;
    bool shown = false;
    TVec3 colorFrom{0, 0, 0}, colorTo{0, 0, 0};
    float lifeTime = 0;
};

struct FakeEmitter {
    bool exists = true;
    int particles = 0;
    TVec3 location{0, 0, 0};
    TVec2 scaleFrom{0, 0}, scaleTo{0, 0};
    int emitCalls = 0;
    int lastEmitCount = 0;
};

struct FakeSong {
    std::string file;
    bool playing = false;
    bool freed = false;
    int order = 0;
};

// The engine's handles of one kind: how many were made and how many are still alive.
struct FakeHandleCount {
    int made = 0;
    int destroyed = 0;
    int Live() const { return made - destroyed; }
};

class FakeEngine {
public:
    // The one fake, installed with LibInit; Reset gives a fresh engine at clock 1000 s.
    static FakeEngine& Get();
    void Reset();

    // Scripted input and time.
    double clock = 1000.0;
    void Advance(double seconds) { clock += seconds; }
    void PressKey(int code);  // held, and clicked in the next frame
    void ReleaseKey(int code) { keysDown.erase(code); }
    void ClickMouse() { pendingMouseClick = true; }
    // A game controller: plugged in, its buttons (held, and clicked in the next frame) and axes
    // (-1..1), and pulled out, which lets go of everything it held.
    void ConnectPad() { padCount = 1; }
    void PressPad(int button);
    void ReleasePad(int button) { padButtonsDown.erase(button); }
    void TiltPad(int axis, float value) { padAxes[axis] = value; }
    void RemovePad();
    float mouseX = 0.5f, mouseY = 0.5f;
    int cursor[2] = {0, 0};
    int fieldRect[4] = {100, 50, 800, 600};
    std::deque<int> windowEvents;
    std::set<std::string> missingSongs;  // files whose SongLoadFromFile fails

    // Frame boundaries as the loop host makes them: BeginFrame latches the clicks made since
    // the previous frame, EndFrame keeps this frame's prints in lastPrints and forgets them.
    void BeginFrame();
    void EndFrame();

    // What the game did.
    std::vector<FakeSprite> sprites;      // handle h is sprites[h - 1]
    std::vector<std::string> textures;    // texture t is textures[t - 1]; "" after destroy
    std::vector<bool> texturesDestroyed;  // by texture, as textures
    std::vector<std::string> sounds;      // sound s is sounds[s - 1]
    std::vector<FakeSoundEvent> soundEvents;
    std::vector<FakePrint> prints;      // printed since the frame began (or iPrintsHide)
    std::vector<FakePrint> lastPrints;  // what the last ended frame drew
    std::vector<FakeParticles> particles;
    std::vector<FakeEmitter> emitters;
    std::vector<FakeSong> songs;
    std::vector<std::string> messageBoxes;
    std::vector<std::string> fonts;
    int printsHideCalls = 0;
    bool exitRequested = false;
    bool escEnabled = true;
    bool systemMouseHidden = false;
    bool engineOpen = false;
    int engineOpens = 0;
    int windowShown = -1;  // -1 never shown, else the minimized argument
    bool windowCreated = false;
    std::string windowCaption;
    TVec2 mouseResetTo{-1, -1};
    float printColor[4] = {1, 1, 1, 1};
    int cameras = 0;  // cameras 1..cameras were made

    // Handles made and destroyed, by kind (sounds, fonts and cameras are never destroyed).
    FakeHandleCount spriteCount, textureCount, particleCount, emitterCount, songCount;
    // Each call that names a handle never made, one already destroyed (or freed), or destroys
    // one twice: the real engine would draw the wrong thing or crash there.
    int handleFaults = 0;
    std::vector<std::string> handleFaultLog;  // the first few, as "iSpriteShow: sprite 12 destroyed"
    void HandleFault(const char* operation, const char* kind, int handle, const char* what);

    // Inspection helpers.
    const FakeSprite& Sprite(int handle) const { return sprites.at(static_cast<size_t>(handle - 1)); }
    FakeSprite& Sprite(int handle) { return sprites.at(static_cast<size_t>(handle - 1)); }
    std::string TextureOf(int sprite) const;  // file of the sprite's texture, "" when none
    std::vector<int> ShownSpritesWith(const std::string& file) const;
    int CountSoundCalls(int sound, FakeSoundCall call) const;
    bool Printed(const std::string& text) const;  // in prints or lastPrints
    const FakePrint* FindPrint(const std::string& text) const;

    std::set<int> keysDown;
    std::set<int> keysClicked;
    std::set<int> pendingKeyClicks;
    bool mouseClicked = false;
    bool pendingMouseClick = false;
    int padCount = 0;
    std::set<int> padButtonsDown;
    std::set<int> padButtonsClicked;
    std::set<int> pendingPadClicks;
    float padAxes[6] = {0, 0, 0, 0, 0, 0};

    const TEngineTable& Table() const;
};

// Resets the fake and hands its table to LibInit; returns it.
FakeEngine& InstallFakeEngine();
