// The run walk, as the chain hit and a closing gap both measure it.
#include "gameplay/chain_run.h"

#include "gameplay/egg.h"

// The walk compares against the colour of the egg at index, so the run always contains that egg's
// colour; lo and hi both start at index and move outwards one egg per pass.
TChainRun FindRun(const std::vector<std::unique_ptr<TEgg>>& eggs, int index) {
    const int last = static_cast<int>(eggs.size()) - 1;
    const uint8_t color = eggs[static_cast<size_t>(index)]->Color();
    auto at = [&](int i) -> const TEgg& { return *eggs[static_cast<size_t>(i)]; };

    int lo = index;
    while (lo > 0) {
        if (at(lo).GridX < 0) {
            lo += 1;
            break;
        }
        if (at(lo).Color() == color) {
            lo -= 1;
        } else {
            lo += 1;
            break;
        }
    }
    // The loop never tests egg 0, so a walk that reaches it lands there even when its colour
    // differs; this check steps back. With colours A,B,B,B,C and index 2, lo stops at 0 and moves
    // to 1, and hi stops at 4 and moves to 3: run {1, 3}, length 3.
    if (lo <= last && at(lo).Color() != color) lo += 1;

    int hi = index;
    while (hi < last) {
        if (at(hi).GridX < 0) {
            hi -= 1;
            break;
        }
        if (at(hi).Color() == color) {
            hi += 1;
        } else {
            hi -= 1;
            break;
        }
    }
    if (hi >= 0 && at(hi).Color() != color) hi -= 1;
    return {lo, hi};
}
