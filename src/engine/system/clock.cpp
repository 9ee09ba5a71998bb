// std::chrono's steady clock: never set back, whatever happens to the wall clock.
#include "engine/system/clock.h"

#include <chrono>
#include <thread>

namespace {
using TClock = std::chrono::steady_clock;
}

double ClockSeconds() { return std::chrono::duration<double>(TClock::now().time_since_epoch()).count(); }

void SleepUntil(double time) {
    const auto until =
        TClock::time_point(std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(time)));
    std::this_thread::sleep_until(until);
}
