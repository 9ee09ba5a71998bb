// coopward-make-demo FILE [SECONDS] [--moving-pointer]: the build's maker of the main menu's demo.
// The whole program runs on the headless engine, a scripted player starts a game from the main
// menu and shoots at the eggs of the loaded egg's colour, and the game's recording is written to
// FILE after SECONDS of play (45), or at the game's end if it comes first. Nothing in the demo is
// made by hand: a change to the game makes a new demo at the next build. --moving-pointer moves
// the pointer between the shots every frame, as a player's hand does (bench/replay_bench.sh
// measures the recording's size so).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "frame/game_recording.h"
#include "frame/headless_program.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/game_math.h"
#include "gameplay/missile.h"
#include "gameplay/random.h"
#include "replay/headless_engine.h"
#include "replay/replay_table.h"
#include "state/program_state.h"
#include "storage/record_file.h"

namespace {

constexpr double TickSeconds = 1.0 / 60;
constexpr int TicksBetweenShots = 25;

void PointAt(double x, double y) {
    THeadlessInput& input = HeadlessInput();
    input.pointerX = static_cast<float>((x + 16) / 32);
    input.pointerY = static_cast<float>((12 - y) / 24);
}

// The player's aim: an egg on the track of the loaded egg's colour, the front-most such; else
// the chain's front egg.
void AimAndShoot() {
    const TEgg* target = nullptr;
    for (const auto& egg : Game->Eggs) {
        if (egg->GridX < 0) continue;
        if (!target) target = egg.get();
        if (egg->Color() == Game->Missile->Color) {
            target = egg.get();
            break;
        }
    }
    if (!target) return;
    const TVec2 at = iSpriteLocation(target->Sprite);
    PointAt(at.x, at.y);
    HeadlessInput().click = true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool movingPointer = argc > 1 && std::string(argv[argc - 1]) == "--moving-pointer";
    if (movingPointer) --argc;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: coopward-make-demo FILE [SECONDS] [--moving-pointer]\n");
        return 2;
    }
    const std::string out = argv[1];
    const double seconds = argc == 3 ? std::atof(argv[2]) : 45;
    const TScratchFolder folder("coopward-make-demo");
    if (folder.Path().empty()) {
        std::fprintf(stderr, "coopward-make-demo: %s\n", folder.Problem().c_str());
        return 1;
    }

    int status = 1;
    {
        THeadlessProgram program;
        std::string fault;
        if (!program.Start(folder.Path(), {}, fault)) {
            std::fprintf(stderr, "coopward-make-demo: %s\n", fault.c_str());
        } else {
            // The same demo at every build of the same game.
            RandomSeed(20261217);
            PointAt(6, 8);  // Start
            HeadlessInput().click = true;
            int ticks = 0;
            for (double played = 0; played < seconds && program.Tick() && !LastGameRecording();
                 played += TickSeconds) {
                if (GameState == gsPlaying && !GamePaused && ++ticks % TicksBetweenShots == 0) {
                    AimAndShoot();
                } else if (movingPointer) {
                    HeadlessInput().pointerX = 0.5f + 0.3f * static_cast<float>(GameMath::Sin(played * 1.7));
                    HeadlessInput().pointerY = 0.5f + 0.3f * static_cast<float>(GameMath::Cos(played * 1.3));
                }
            }
            const TRecording recording = LastGameRecording() ? *LastGameRecording() : FinishRecording();
            std::string error;
            if (recording.frames == 0) {
                std::fprintf(stderr, "coopward-make-demo: the scripted player's game was not recorded\n");
            } else if (!WriteFileAtomically(out, EncodeRecording(recording), error)) {
                std::fprintf(stderr, "coopward-make-demo: %s: %s\n", out.c_str(), error.c_str());
            } else {
                std::printf("%s: %u frames, level %d, score %d, %zu bytes\n", out.c_str(), recording.frames,
                            static_cast<int>(Game->Level), static_cast<int>(Game->Score),
                            EncodeRecording(recording).size());
                status = 0;
            }
        }
    }
    return status;
}
