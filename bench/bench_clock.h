// Wall and process CPU time for the benchmarks (every thread of the process counts: the
// renderer's own threads and the audio thread are part of the engine's cost).
#pragma once

#include <time.h>

#include <algorithm>
#include <vector>

inline double WallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

inline double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

// The value below which the given share of the samples lie.
inline double Percentile(std::vector<double> samples, double share) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<size_t>(share * (samples.size() - 1))];
}
