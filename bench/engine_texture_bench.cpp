// The cost of a level start's pictures: 65 eggs of 11 pictures each, 715 texture creations
// from 11 files. Run from a game folder made by run_engine_bench.sh, under Xvfb.
#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "engine/engine.h"
#include "engine/engine_loader.h"
#include "platform/game_path.h"
#include "platform/platform.h"

namespace {

constexpr int Eggs = 65;
constexpr int PicturesPerEgg = 11;

std::string EggPicture(int frame) { return "data\\eggs\\red\\" + std::to_string(frame) + ".png"; }

// Milliseconds for one level start's 715 iTextureCreate calls.
double LevelStart() {
    const double start = WallSeconds();
    for (int egg = 0; egg < Eggs; ++egg) {
        for (int frame = 1; frame <= PicturesPerEgg; ++frame) iTextureCreate(EggPicture(frame).c_str());
    }
    return (WallSeconds() - start) * 1000;
}

}  // namespace

int main() {
    TEngineTable table{};
    std::string missing;
    if (!LoadEngineLibrary(Platform::ProgramDirectory() + "/" + EngineLibraryName, table, missing)) {
        std::fprintf(stderr, "%s (%s)\n", EngineMissingMessage, missing.c_str());
        return 1;
    }
    LibInit(&table);
    iWindowCreate("Coopward engine bench", 800, 600);
    if (!iEngineOpen(1)) return 1;

    // Without a cache every creation decodes its file (SDL_image directly, for comparison).
    const double uncachedStart = WallSeconds();
    for (int egg = 0; egg < Eggs; ++egg) {
        for (int frame = 1; frame <= PicturesPerEgg; ++frame) {
            SDL_FreeSurface(IMG_Load(ResolveGamePath(EggPicture(frame)).c_str()));
        }
    }
    const double uncached = (WallSeconds() - uncachedStart) * 1000;

    // The scene's first pictures make the atlas pages, behind the loading picture.
    const double sceneStart = WallSeconds();
    for (const char* picture : {"data\\gameground.jpg", "data\\gun.png", "data\\particle_clot.dds"}) {
        iTextureCreate(picture);
    }
    const double scene = (WallSeconds() - sceneStart) * 1000;

    const double first = LevelStart();   // 11 decodes and uploads, 704 cache hits
    const double second = LevelStart();  // 715 cache hits
    std::printf("the scene's first 3 pictures (making the atlas pages): %.1f ms\n", scene);
    std::printf(
        "715 egg pictures from 11 files: decoded every time %.1f ms, first level start %.1f ms, "
        "later level starts %.2f ms\n",
        uncached, first, second);
    iEngineClose();
    iWindowDestroy();
    return 0;
}
