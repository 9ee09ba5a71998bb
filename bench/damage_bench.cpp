// The compositor's damage computation: where a frame of N moving pictures differs from the one
// before (TDrawList::ChangedAreas), without drawing. The pictures are eggs along a winding chain,
// as in play: most drawn 1:1, every fifth turning, every seventh stretched (growing and shrinking),
// all moving a little every frame over a still background. Counters: rectangles and pixels
// redrawn per frame.
//
//   damage_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/system/pictures/atlas_pages.h"
#include "engine/system/present/draw_list.h"

namespace {

void Record(TDrawList& list, const TFieldPlacement& field, int pictures, int frame, uint64_t background,
            uint64_t eggs) {
    list.Begin(field, 800, 600);
    list.Copy(nullptr, background, {0, 0, 800, 600}, {0, 0, 800, 600}, 0, SDL_FLIP_NONE);
    for (int i = 0; i < pictures; ++i) {
        // A spiral from the rim towards the middle, the chain creeping along it.
        const float along = i * 0.9f + frame * 0.05f;
        const float radius = 280 - along * 0.55f;
        const float x = 400 + radius * std::cos(along * 0.16f) * 1.3f;
        const float y = 300 + radius * std::sin(along * 0.16f);
        float size = 40;
        if (i % 7 == 0) size = 30 + 10 * std::sin(frame * 0.1f + i);
        const SDL_FRect target{std::round(x - size / 2), std::round(y - size / 2), std::round(size),
                               std::round(size)};
        const double turn = i % 5 == 0 ? frame * 3.0 + i : 0;
        list.Copy(nullptr, eggs, {0, 0, 40, 40}, target, turn, SDL_FLIP_NONE);
    }
}

void ChangedAreas(benchmark::State& state) {
    const int pictures = static_cast<int>(state.range(0));
    const TFieldPlacement field = TFieldPlacement::Fit(800, 600);
    const uint64_t background = NewTextureSerial(), eggs = NewTextureSerial();
    constexpr int Frames = 64;
    std::vector<TDrawList> frames(Frames);
    for (int frame = 0; frame < Frames; ++frame)
        Record(frames[frame], field, pictures, frame, background, eggs);
    int frame = 1;
    double rectangles = 0, pixels = 0, computed = 0;
    for (auto _ : state) {
        const std::vector<SDL_Rect> areas = frames[frame].ChangedAreas(frames[frame - 1]);
        benchmark::DoNotOptimize(areas.data());
        rectangles += static_cast<double>(areas.size());
        for (const SDL_Rect& area : areas) pixels += static_cast<double>(area.w) * area.h;
        ++computed;
        frame = frame + 1 < Frames ? frame + 1 : 1;
    }
    state.counters["rectangles"] = rectangles / computed;
    state.counters["pixels"] = pixels / computed;
}

BENCHMARK(ChangedAreas)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
