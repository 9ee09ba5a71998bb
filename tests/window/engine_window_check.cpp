// The engine in a real window, driven through the loaded library as the game drives it. Run
// from a game folder that holds SYSTEM.so and the fixtures of engine_window_fixtures.py; the
// script engine_window_test.sh moves the mouse, presses keys and photographs the screen.
//
// Standard output tells the script what to check: "field L T W H" (the field on the screen),
// "probe is|not X Y R G B NAME" (the colour at world point X, Y), "box some|none X0 Y0 X1 Y1
// R G B NAME" (pixels differing from the colour inside a world box), "ready" once the scene is
// up, and at the end the counts of clicks and held frames.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/engine_loader.h"
#include "platform/platform.h"

namespace {

constexpr int Space = 57;
constexpr double FrameSeconds = 1.0 / 60;
constexpr double LongestRun = 40;  // seconds; the script ends the run with Escape long before
constexpr float Turn = 30;         // degrees, counter-clockwise

struct TColor {
    int r, g, b;
};
// The fixtures' colours (engine_window_fixtures.py).
constexpr TColor Background{46, 110, 140}, Blue{40, 60, 220}, Green{40, 200, 70}, Red{220, 40, 40},
    Orange{250, 150, 30}, Yellow{255, 255, 0};

int PictureSprite(const char* picture, float x, float y, float scaleX, float scaleY, int priority) {
    const int sprite = iSpriteCreate("DATA\\Sprite.X", 0);
    iSpriteTextureSwap(sprite, iTextureCreate(picture));
    iSpriteScaleSet(sprite, V2(scaleX, scaleY));
    iSpriteLocationSet(sprite, V2(x, y));
    if (priority) iSpritePrioritySet(sprite, priority);
    iSpriteShow(sprite);
    return sprite;
}

void Probe(const char* kind, float x, float y, TColor color, const char* name) {
    std::printf("probe %s %.3f %.3f %d %d %d %s\n", kind, x, y, color.r, color.g, color.b, name);
}

// A point of a square of half-size half centred at (cx, cy), turned by degrees: (u, v) in -1..1.
void TurnedPoint(float cx, float cy, float half, float degrees, float u, float v, float& x, float& y) {
    const float a = degrees * 3.14159265f / 180;
    x = cx + half * (u * std::cos(a) - v * std::sin(a));
    y = cy + half * (u * std::sin(a) + v * std::cos(a));
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    TEngineTable table{};
    std::string missing;
    if (!LoadEngineLibrary(Platform::ProgramDirectory() + "/" + EngineLibraryName, table, missing)) {
        std::fprintf(stderr, "%s (%s)\n", EngineMissingMessage, missing.c_str());
        return 2;
    }
    LibInit(&table);
    if (!iWindowCreate("Coopward engine check", 800, 600)) return 3;
    iWindowShow(0);
    if (!iEngineOpen(1)) return 4;

    const int camera = iCameraCreate(0, 0, 1, 1);
    iCameraLocationSet(camera, V3(0, 0, -10));
    // The background first: it shares the back layer with the blue square and is made earlier.
    PictureSprite("data\\background.png", 0, 0, 20, 15, 2);

    // Three layers made front first, so that only their priorities can put them in order.
    PictureSprite("data\\red.png", -3.2f, 5.5f, 2, 2, 1);                // 3.2 wide: x -4.8..-1.6, y 3.9..7.1
    const int green = PictureSprite("data\\green.png", -6, 4, 3, 3, 0);  // 4.8 wide, turned
    iSpriteOrientationSet(green, Turn);
    PictureSprite("data\\blue.png", -9, 4, 3, 3, 2);   // x -11.4..-6.6, y 1.6..6.4
    PictureSprite("data\\orange.png", 8, 6, 2, 2, 0);  // under the pointer's place
    if (std::filesystem::exists(Platform::ProgramDirectory() + "/data/real.png")) {
        PictureSprite("data\\real.png", 12.5f, -3, 3, 3, 0);  // a picture of the real game, not probed
    }

    const int font = iFontCreate("data\\_font\\test.wid", camera);
    const int particles = iParticleCreate("data\\particle.dds", 10);
    iParticleRenderModeSet(particles, 0);
    iParticleGravitySet(particles, V3(0, 0, 0));
    iParticleAirResistanceSet(particles, -1);
    iParticleColorSet(particles, V3(1, 1, 0), V3(1, 0, 0));
    iParticleLifeTimeSet(particles, 0.5);
    const int emitter = iParticleEmitterCreate(particles);
    iParticleEmitterLocationSet(emitter, V3(1.5, -2.5, 0));  // world (4.8, -6)
    iParticleEmitterDirectionSet(emitter, V3(-1, -1, -1), V3(1, 1, 1));
    iParticleEmitterScaleSet(emitter, V2(1, 1), V2(1, 1));
    iParticleShow(particles);

    const int cursor = PictureSprite("data\\cursor.png", 0, 0, 0.5f, 0.5f, 1);
    iMouseReset(V2(0.5, 0.5));

    int field[4] = {0, 0, 0, 0};
    iWindowFieldRect(field);
    std::printf("field %d %d %d %d\n", field[0], field[1], field[2], field[3]);
    Probe("is", 14, -10, Background, "background");
    Probe("is", -10.5f, 4, Blue, "back layer alone");
    Probe("is", -7.5f, 4, Green, "middle layer over the back layer");
    Probe("is", -4.2f, 4.6f, Red, "front layer over the middle layer");
    Probe("is", -2.2f, 5.5f, Red, "front layer alone");
    Probe("is", 8.9f, 6, Orange, "middle sprite beside the cursor");
    for (float u : {-1.0f, 1.0f}) {
        for (float v : {-1.0f, 1.0f}) {
            float x, y;
            TurnedPoint(-6, 4, 2.4f * 0.9f, Turn, u, v, x, y);
            Probe("is", x, y, Green, "turned corner");
            TurnedPoint(-6, 4, 2.4f * 0.95f, 0, u, v, x, y);
            Probe("not", x, y, Green, "unturned corner");
        }
    }
    // "###" at (2, -2), scale 1, spacing 0.3: blocks 1.1 wide from x 2, 3.4, 4.8 (the fixture's
    // '#' fills the advance box and the capitals' band, 26/24 * 1.1 high, centred on y -2).
    Probe("is", 2.15f, -2, Yellow, "text block 1");
    Probe("is", 3.95f, -2, Yellow, "text block 2");
    Probe("is", 5.75f, -2, Yellow, "text block 3");
    Probe("is", 3.25f, -2, Background, "text spacing");
    Probe("is", 4.0f, -2 + 0.6f * 0.8f, Yellow, "text block top");
    Probe("is", 4.0f, -2 + 0.6f * 1.25f, Background, "above the text");
    std::printf("box some -3 -9.5 8 -7.5 %d %d %d printed words\n", Background.r, Background.g, Background.b);
    std::printf("box some 3.8 -7 5.8 -5 %d %d %d particles\n", Background.r, Background.g, Background.b);
    std::printf("box none 7.2 -7.7 8.8 -4 %d %d %d beyond the particles\n", Background.r, Background.g,
                Background.b);

    int spaceClicks = 0, spaceDown = 0, leftClicks = 0, frames = 0;
    int systemCursor[2] = {0, 0};
    const double start = iSystemTimer();
    double next = start;
    while (!iExitRequested() && iSystemTimer() - start < LongestRun) {
        while (iWindowEvent() != weNone) {
        }
        iFrameBegin();
        spaceClicks += iKeyClick(Space);
        spaceDown += iKeyDown(Space);
        leftClicks += iMouseButtonClick(0);
        iCursorPos(systemCursor);
        iSpriteLocationSet(cursor, V2(32 * iMouseX() - 16, 12 - 24 * iMouseY()));
        iParticleEmitterEmit(emitter, 20, 1);

        iPrintColorSet(1, 1, 0, 1);
        iPrint("###", V2(2, -2), V2(1, 1), 0.3f, font);
        iPrintColorSet(1, 1, 1, 1);
        iPrint("Coopward 123", V2(-2.5f, -8.5f), V2(0.8f, 0.8f), 0.1f, font);
        iPrintCentered(
            ("space " + std::to_string(spaceClicks) + "  click " + std::to_string(leftClicks)).c_str(),
            V2(0, -11), V2(0.5f, 0.5f), 0.05f, font, 0);
        iRender();
        if (++frames == 10) std::printf("ready\n");
        next += FrameSeconds;
        iWaitUntil(next);
    }
    const double seconds = iSystemTimer() - start;
    iEngineClose();
    iWindowDestroy();
    std::printf("frames %d in %.2f s\n", frames, seconds);
    std::printf("space clicks %d\nspace down frames %d\nleft clicks %d\n", spaceClicks, spaceDown,
                leftClicks);
    std::printf("system cursor %d %d\n", systemCursor[0], systemCursor[1]);
    return 0;
}
