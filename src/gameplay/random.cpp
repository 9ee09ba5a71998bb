// A small xorshift generator with an unbiased range reduction, the same on every platform.
#include "gameplay/random.h"

#include <deque>

namespace {

uint64_t State = 0x9E3779B97F4A7C15ull;
std::deque<int> Queued;

uint64_t Next() {
    uint64_t x = State;
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    State = x;
    return x;
}

}  // namespace

void RandomSeed(uint64_t seed) {
    // A zero seed is replaced by the default state, because xor-shifting zero only ever gives
    // zero; values still queued are dropped as well.
    State = seed ? seed : 0x9E3779B97F4A7C15ull;
    Queued.clear();
}

uint64_t RandomState() { return State; }

int Random(int range) {
    if (range < 1) return 0;
    if (!Queued.empty()) {
        int value = Queued.front();
        Queued.pop_front();
        // Queued values are brought into range even when they are negative: -1 with range 3 gives
        // (-1 + 3) % 3 = 2.
        return ((value % range) + range) % range;
    }
    // Draws at or above the largest multiple of range are drawn again, so each result from 0 to
    // range - 1 is equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % static_cast<uint64_t>(range);
    uint64_t draw;
    do {
        draw = Next();
    } while (draw >= limit);
    return static_cast<int>(draw % static_cast<uint64_t>(range));
}

void RandomQueue(const std::vector<int>& values) {
    Queued.insert(Queued.end(), values.begin(), values.end());
}
