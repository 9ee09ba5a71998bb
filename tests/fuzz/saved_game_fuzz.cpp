// The saved game as a restarted program meets it: the four files from one input, read back and
// checked, and a game that passed the check resumed and played on for a while, shooting at its eggs.
#include <string>

#include "fuzz_game.h"
#include "fuzz_support.h"
#include "gameplay/saved_game.h"
#include "storage/saved_game.h"

namespace {

// In the order the input gives them; an input with fewer parts leaves the last files missing.
const char* const Files[] = {"data/game.dat", "data/eggs.dat", "data/chick.dat", "data/mis.dat"};
// Twenty seconds of play: long enough for hens to lay and a bonus egg to be offered.
constexpr int PlayFrames = 300;
constexpr double FrameSeconds = 1.0 / 15;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TFuzzFolder folder;
    folder.Clear();
    const auto parts = SplitParts({data, size}, 4);
    for (size_t i = 0; i < parts.size(); i++) folder.Write(Files[i], parts[i]);

    TSavedGame saved;
    std::string problem;
    if (ReadSavedGame(saved, problem) != TSavedGameRead::Good) {
        FUZZ_CHECK(!problem.empty(), "a damaged saved game without a reason");
        return 0;
    }
    FUZZ_CHECK(saved.Eggs.size() <= MaxSavedEggs && saved.Hens.size() <= MaxSavedHens,
               "more records than a saved game may hold");
    if (!SavedGameIsSound(saved, problem)) {
        FUZZ_CHECK(!problem.empty(), "an unsound saved game without a reason");
        return 0;
    }

    TFuzzGame play;
    play.Resume(saved);
    for (int frame = 0; frame < PlayFrames; frame++) {
        const bool fire = frame % 7 == 0;
        if (fire) play.AimAtEgg(static_cast<size_t>(frame / 7));
        if (!play.Frame(FrameSeconds, fire)) break;
    }
    return 0;
}
