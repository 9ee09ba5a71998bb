// The cost of a frame: a full-screen background, 300 sprites (a third of them turning), 10
// particle systems and the head-up display's texts, at the game's 60 Hz pace. Run from a game
// folder made by run_engine_bench.sh, under Xvfb.
//
//   engine_frame_bench [FRAMES] [full]    (full: full screen at the display's size, which needs a
//                                          window manager under Xvfb)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "engine/engine.h"
#include "engine/engine_loader.h"
#include "platform/platform.h"

namespace {

constexpr int SpriteCount = 300;
constexpr int TurningEvery = 3;  // every third sprite turns
constexpr int ParticleSystems = 10;
// Frame deadlines advance by this from one starting reading, so a slow frame does not push the
// later deadlines back.
constexpr double FrameSeconds = 1.0 / 60;

struct TResult {
    // Process CPU time over wall time. It counts every thread, so it can pass 1 when several
    // threads are busy at once.
    double cpuShare = 0;     // of one core
    double drawMean = 0;     // ms in iRender
    double drawSlowest = 0;  // 95th percentile, ms
    double frameRate = 0;
};

// Runs frames at 60 Hz; step moves the scene before each render.
template <class TStep>
TResult Run(int frames, TStep step) {
    // One iRender time per frame, in milliseconds; these feed the mean and the 95th percentile.
    std::vector<double> draws;
    const double wallStart = WallSeconds(), cpuStart = CpuSeconds();
    double next = iSystemTimer();
    for (int frame = 0; frame < frames; ++frame) {
        // Takes every pending window event before the frame, until iWindowEvent returns weNone.
        while (iWindowEvent() != weNone) {
        }
        iFrameBegin();
        step(frame);
        // Only iRender is timed; the step and the wait are left out of draws.
        const double before = WallSeconds();
        iRender();
        draws.push_back((WallSeconds() - before) * 1000);
        next += FrameSeconds;
        iWaitUntil(next);
    }
    TResult result;
    const double wall = WallSeconds() - wallStart;
    // For example, 6 s of CPU over 10 s of wall time gives 0.6.
    result.cpuShare = (CpuSeconds() - cpuStart) / wall;
    for (double draw : draws) result.drawMean += draw / draws.size();
    // With 600 frames, Percentile sorts a copy and takes index (size_t)(0.95 × 599) = 569.
    result.drawSlowest = Percentile(draws, 0.95);
    result.frameRate = frames / wall;
    return result;
}

void Report(const char* what, const TResult& result) {
    std::printf("%-44s %5.1f %% of a core   iRender %5.2f ms (95%%: %5.2f ms)   %5.1f frames/s\n", what,
                result.cpuShare * 100, result.drawMean, result.drawSlowest, result.frameRate);
}

// Makes a sprite from data\\sprite.x and swaps in the named texture. A priority of 0 leaves the
// priority the sprite was created with.
int Picture(const char* file, float x, float y, float scaleX, float scaleY, int priority) {
    const int sprite = iSpriteCreate("data\\sprite.x", 0);
    iSpriteTextureSwap(sprite, iTextureCreate(file));
    iSpriteScaleSet(sprite, V2(scaleX, scaleY));
    iSpriteLocationSet(sprite, V2(x, y));
    if (priority) iSpritePrioritySet(sprite, priority);
    iSpriteShow(sprite);
    return sprite;
}

}  // namespace

int main(int argc, char** argv) {
    // With no argument it runs 600 frames, 10 s at 60 Hz; atoi turns a non-number into 0 frames.
    const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    const bool fullScreen = argc > 2 && std::string(argv[2]) == "full";
    TEngineTable table{};
    std::string missing;
    if (!LoadEngineLibrary(Platform::ProgramDirectory() + "/" + EngineLibraryName, table, missing)) {
        std::fprintf(stderr, "%s (%s)\n", EngineMissingMessage, missing.c_str());
        return 1;
    }
    LibInit(&table);
    iWindowCreate("Coopward engine bench", 800, 600);
    iWindowShow(0);
    // Passes 0 when "full" was given and 1 otherwise.
    if (!iEngineOpen(fullScreen ? 0 : 1)) return 1;
    iEscEnable(0);
    int field[4] = {0, 0, 0, 0};
    // Fills field as x, y, width, height, the order the printf below uses.
    iWindowFieldRect(field);
    std::printf("the field: %d x %d pixels at (%d, %d)\n", field[2], field[3], field[0], field[1]);

    // The scene is never cleared between runs, so each report's cost includes everything added
    // before it.
    Report("nothing drawn (the floor)", Run(frames, [](int) {}));

    Picture("data\\background.jpg", 0, 0, 20, 15, 2);
    Report("+ full-screen background", Run(frames, [](int) {}));

    std::vector<int> sprites;
    for (int i = 0; i < SpriteCount; ++i) {
        // The sprites cycle through pictures 1 to 11.
        const std::string file = "data\\eggs\\red\\" + std::to_string(i % 11 + 1) + ".png";
        // Lays the sprites on a grid of 20 columns and 15 rows: x from -15 in steps of 1.5, y from
        // -11 in steps of 1.45.
        sprites.push_back(Picture(file.c_str(), -15 + (i % 20) * 1.5f, -11 + (i / 20) * 1.45f, 1, 1, 0));
    }
    Report("+ 300 egg sprites", Run(frames, [](int) {}));

    auto turn = [&](int frame) {
        // Turns indices 0, 3, …, 297, which is 100 sprites. Adding i to the angle starts each
        // sprite at a different turn.
        for (size_t i = 0; i < sprites.size(); i += TurningEvery)
            iSpriteOrientationSet(sprites[i], frame * 3.0f + i);
    };
    Report("+ 100 of them turning", Run(frames, turn));

    std::vector<int> emitters;
    for (int i = 0; i < ParticleSystems; ++i) {
        const int particles =
            iParticleCreate(i % 2 ? "data\\particle_dust.dds" : "data\\particle_clot.dds", 10);
        iParticleColorSet(particles, V3(1, 1, 0), V3(1, 0, 0));
        iParticleLifeTimeSet(particles, 0.5);
        const int emitter = iParticleEmitterCreate(particles);
        iParticleEmitterLocationSet(emitter, V3(-4 + i, 0, 0));
        iParticleEmitterDirectionSet(emitter, V3(-1, -1, -1), V3(1, 1, 1));
        iParticleEmitterScaleSet(emitter, V2(2, 1), V2(2, 1));
        iParticleShow(particles);
        emitters.push_back(emitter);
    }
    auto emit = [&](int frame) {
        // Each step calls the one before, so the sprites keep turning while the particles run.
        turn(frame);
        for (int emitter : emitters) iParticleEmitterEmit(emitter, 20, 1);
    };
    Report("+ 10 particle systems", Run(frames, emit));

    const int font = iFontCreate("data\\_font\\CyrillicHover.wid", 0);
    auto print = [&](int frame) {
        // Keeps the turning and emitting going under the texts.
        emit(frame);
        iPrintColorSet(1, 1, 0, 1);
        iPrintCentered(std::to_string(frame).c_str(), V2(14.8f - 0.8f, 4), V2(1, 1), 0.05f, font, 3);
        iPrintColorSet(1, 1, 1, 1);
        iPrint("Level 3", V2(-4, 0), V2(1, 1), 0.1f, font);
    };
    Report("+ the head-up display's texts", Run(frames, print));

    // Closes the engine before destroying the window it opened in.
    iEngineClose();
    iWindowDestroy();
    return 0;
}
