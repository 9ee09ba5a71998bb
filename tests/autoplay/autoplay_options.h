// The long run's settings, from the command line of the autoplay tests.
#pragma once

#include <cstdint>

struct TAutoplayOptions {
    double hours = 0;  // 0: no long run
    uint64_t seed = 1;
};

const TAutoplayOptions& AutoplayOptions();
// Adds the test Autoplay.LongRun.
void RegisterLongAutoplay();
