// The autoplay tests' main: "--hours=H" (and "--seed=S") adds the long run Autoplay.LongRun
// and runs it alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "autoplay_options.h"

namespace {
TAutoplayOptions Options;
}

const TAutoplayOptions& AutoplayOptions() { return Options; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; i++) {
        const std::string argument = argv[i];
        if (argument.starts_with("--hours=")) Options.hours = std::strtod(argument.c_str() + 8, nullptr);
        if (argument.starts_with("--seed=")) Options.seed = std::strtoull(argument.c_str() + 7, nullptr, 10);
    }
    if (Options.hours > 0) {
        RegisterLongAutoplay();
        GTEST_FLAG_SET(filter, "Autoplay.LongRun");
    }
    return RUN_ALL_TESTS();
}
