// The cost of a busy level-13 frame in the real engine: 65 eggs (all the track holds rolling,
// the rest carried by ten hens), chicks running in their dust, the gun's sparks and a shot in
// flight. Run from a copy of the game folder (run_level13_bench.sh), under Xvfb; the window or
// full screen as the folder's settings file says.
#include <cstdio>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "engine/engine.h"
#include "engine/engine_loader.h"
#include "frame/game_flow.h"
#include "frame/main_form.h"
#include "gameplay/chick.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/hen.h"
#include "gameplay/missile.h"
#include "gameplay/random.h"
#include "platform/platform.h"
#include "state/program_state.h"

namespace {

struct Cell {
    int x, y;
};

// The cells a lone egg passes from the entrance to the snake, by the game's own movement rule.
std::vector<Cell> EggWay() {
    std::vector<Cell> way;
    Game->Eggs.clear();
    auto egg = CreateEgg(1);
    egg->Reset();
    egg->Load();
    egg->GridX = 2;
    egg->GridY = 2;
    Game->Eggs.push_back(std::move(egg));
    double clock = iSystemTimer();
    while (!Game->Eggs.empty() && Game->Eggs[0]->GridX <= 165) {
        way.push_back({Game->Eggs[0]->GridX, Game->Eggs[0]->GridY});
        Game->Eggs[0]->LastFrameTime = clock - 1;
        Game->Eggs[0]->Update(0);
    }
    Game->Eggs.clear();
    return way;
}

void SetUpLevel13() {
    StartGame();  // the play field instead of the menu scene
    Timer5.Disable();
    Game->Lives = 3;
    Game->Level = 12;
    RandomQueue({0});  // track 1, the longer way round
    Game->StartLevel();
    GameState = gsPlaying;
    const std::vector<Cell> way = EggWay();  // the lone egg ends in the snake: undo the lost life
    Game->TakeEvents();                      // (reported, not yet acted on: the first frame would)
    Timer5.Disable();
    GameState = gsPlaying;
    Game->Lives = 3;
    Game->Level = 12;
    RandomQueue({0});
    Game->StartLevel();  // level 13: 65 eggs of nine colours
    auto& eggs = Game->Eggs;
    // From the front of the chain backwards, 14 cells apart, as many as the track holds.
    size_t cell = way.size() - 120;  // the front egg ten seconds from the snake
    size_t index = 0;
    for (; index < eggs.size() && cell >= 14; index++, cell -= 14) {
        eggs[index]->GridX = way[cell].x;
        eggs[index]->GridY = way[cell].y;
        eggs[index]->Speed = 1;
    }
    // The rest are carried by ten hens spread along the belt.
    for (int slot = 1; slot <= 10 && index < eggs.size(); slot++, index++) {
        auto hen = CreateHen(eggs[index]->Color());
        hen->Load();
        hen->Laying = true;
        hen->EggIndex = static_cast<int>(index);
        hen->X = 15 - 2.5 * slot;
        iSpriteShow(hen->Sprite);
        eggs[index]->GridX = EggCarried;
        Game->Hens[static_cast<size_t>(slot)] = std::move(hen);
    }
    Game->LastHenTime = iSystemTimer() + 1e9;  // no more dispatching: keep the scene as set
    // Twenty chicks at different heights, each raising its dust.
    for (int i = 0; i < 20; i++) {
        auto chick = std::make_unique<TSUKA>();
        PlaceChickAtEgg(*chick, 10 + 7 * i, 100 - 4 * i, static_cast<uint8_t>(i % 9 + 1), Game->OriginX,
                        Game->OriginY);
        chick->Load();
        Chicks.push_back(std::move(chick));
    }
    Game->Missile->Fire();
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::stoi(argv[1]) : 300;
    static TEngineTable table{};
    std::string missing;
    if (!LoadEngineLibrary(Platform::ProgramDirectory() + "/" + EngineLibraryName, table, missing)) {
        std::fprintf(stderr, "cannot load the engine: %s\n", missing.c_str());
        return 1;
    }
    LibInit(&table);
    iWindowCreate("Coopward level 13 bench", 800, 600);
    static TMainForm form;
    MainForm = &form;
    form.ThreeImpact.OnInit = [] { MainForm->ThreeImpactInit(); };
    form.ThreeImpact.OnRun = [] { MainForm->ThreeImpactRun(); };
    form.FormCreate();
    form.Tick();  // the scene loads
    SetUpLevel13();

    std::vector<double> frameCpu;
    std::vector<double> frameWall;
    int onTrack = 0, carried = 0;
    for (const auto& egg : Game->Eggs) {
        onTrack += egg->GridX > 0;
        carried += egg->GridX == EggCarried;
    }
    const size_t eggs = Game->Eggs.size(), chicks = Chicks.size();
    const double startCpu = CpuSeconds(), startWall = WallSeconds();
    double next = iSystemTimer();
    for (int i = 0; i < frames && GameState == gsPlaying; i++) {
        const double cpu0 = CpuSeconds(), wall0 = WallSeconds();
        form.Tick();
        frameCpu.push_back(CpuSeconds() - cpu0);
        frameWall.push_back(WallSeconds() - wall0);
        next += 1.0 / 60;
        iWaitUntil(next);
    }
    const double cpu = CpuSeconds() - startCpu, wall = WallSeconds() - startWall;
    if (static_cast<int>(frameCpu.size()) < frames)
        std::fprintf(stderr, "play stopped after %zu frames: game state %d\n", frameCpu.size(),
                     static_cast<int>(GameState));
    const double cpuShare = 100 * cpu / wall, framesPerSecond = frameCpu.size() / wall;
    const auto ms = [](const std::vector<double>& samples, double share) {
        return 1000 * Percentile(samples, share);
    };
    std::printf(
        "level-13 frame: %zu frames from %zu eggs (%d on the track, %d carried by hens), %zu chicks\n",
        frameCpu.size(), eggs, onTrack, carried, chicks);
    std::printf("  process CPU per frame (60 Hz paced): %.2f ms = %.0f %% of a core, %.1f frames/s\n",
                1000 * cpu / frameCpu.size(), cpuShare, framesPerSecond);
    std::printf("  one frame's own CPU time: median %.2f ms, 95th percentile %.2f ms, 99th %.2f ms\n",
                ms(frameCpu, 0.5), ms(frameCpu, 0.95), ms(frameCpu, 0.99));
    std::printf("  one frame's wall time:    median %.2f ms, 95th percentile %.2f ms, 99th %.2f ms\n",
                ms(frameWall, 0.5), ms(frameWall, 0.95), ms(frameWall, 0.99));
    // One line for scripts (bench/side_by_side.sh).
    std::printf(
        "summary: cpu_percent=%.1f fps=%.1f cpu_p50_ms=%.2f cpu_p95_ms=%.2f cpu_p99_ms=%.2f wall_p50_ms=%.2f "
        "wall_p95_ms=%.2f wall_p99_ms=%.2f\n",
        cpuShare, framesPerSecond, ms(frameCpu, 0.5), ms(frameCpu, 0.95), ms(frameCpu, 0.99),
        ms(frameWall, 0.5), ms(frameWall, 0.95), ms(frameWall, 0.99));
    return 0;
}
