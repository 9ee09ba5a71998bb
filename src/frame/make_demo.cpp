// coopward-make-demo FILE [SECONDS] [--moving-pointer] [--restart boss|display AT] [--until-level N]:
// the build's maker of the main menu's demo and of the golden recordings. The whole program runs
// on the headless engine, a scripted player starts a game from the main menu and shoots at the
// eggs of the loaded egg's colour, and the game's recording is written to FILE after SECONDS of
// play (45), or at the game's end if it comes first. Nothing in the demo is made by hand: a
// change to the game makes a new demo at the next build. --moving-pointer moves the pointer
// between the shots every frame, as a player's hand does (bench/replay_bench.sh measures the
// recording's size so). --restart presses the boss key (boss) or Alt+Enter (display) at the
// first moment of play after AT seconds; the program restarts itself, is started again as the
// restart starts it, and the player presses P to play on. --until-level ends the recording when
// level N begins.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "frame/game_recording.h"
#include "frame/headless_program.h"
#include "frame/verify.h"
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
constexpr int PauseKey = 25;  // P

enum class TScriptedRestart { None, BossKey, DisplayMode };

// Presses the restart's keys; false when the program is not where a player would press them.
bool PressRestart(TScriptedRestart restart) {
    if (GameState != gsPlaying || GamePaused) return false;
    THeadlessInput& input = HeadlessInput();
    if (restart == TScriptedRestart::BossKey) {
        input.keyPress = Settings.BossKey;
    } else {
        input.keysDown[KeyLeftAlt] = true;
        input.keysDown[KeyEnter] = true;
    }
    return true;
}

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
    bool movingPointer = false;
    TScriptedRestart restart = TScriptedRestart::None;
    double restartAt = 0;
    int untilLevel = 0;
    std::vector<std::string> plain;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--moving-pointer") {
            movingPointer = true;
        } else if (arg == "--restart" && i + 2 < argc) {
            const std::string kind = argv[++i];
            restart = kind == "boss"      ? TScriptedRestart::BossKey
                      : kind == "display" ? TScriptedRestart::DisplayMode
                                          : TScriptedRestart::None;
            usage = usage || restart == TScriptedRestart::None;
            restartAt = std::atof(argv[++i]);
        } else if (arg == "--until-level" && i + 1 < argc) {
            untilLevel = std::atoi(argv[++i]);
        } else if (arg.rfind("--", 0) == 0) {
            usage = true;
        } else {
            plain.push_back(arg);
        }
    }
    if (usage || plain.empty() || plain.size() > 2) {
        std::fprintf(
            stderr,
            "usage: coopward-make-demo FILE [SECONDS] [--moving-pointer] [--restart boss|display AT] "
            "[--until-level N]\n");
        return 2;
    }
    const std::string out = plain[0];
    const double seconds = plain.size() == 2 ? std::atof(plain[1].c_str()) : 45;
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
            bool restartPressed = false;
            for (double played = 0; played < seconds && !LastGameRecording(); played += TickSeconds) {
                if (!program.Tick()) {
                    if (!restartPressed || !program.StartAgain(fault)) break;
                    RandomSeed(20261218);  // the new program's draws, the same at every build
                    continue;
                }
                THeadlessInput& input = HeadlessInput();
                input.keysDown[KeyLeftAlt] = input.keysDown[KeyEnter] = false;
                if (untilLevel > 0 && Game->Level >= untilLevel) break;
                if (restart != TScriptedRestart::None && !restartPressed && played >= restartAt) {
                    restartPressed = PressRestart(restart);
                    if (restartPressed) continue;
                }
                if (GameState == gsPaused && GamePaused && restartPressed) {
                    input.keyPress = PauseKey;  // the resumed game waits for the pause key
                } else if (GameState == gsPlaying && !GamePaused && ++ticks % TicksBetweenShots == 0) {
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
                std::printf("%s: %u frames, level %d, score %d, digest %016llx, %zu bytes\n", out.c_str(),
                            recording.frames, static_cast<int>(Game->Level), static_cast<int>(Game->Score),
                            static_cast<unsigned long long>(GameDigest()), EncodeRecording(recording).size());
                status = 0;
            }
        }
    }
    return status;
}
