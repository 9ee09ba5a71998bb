// Runs the game's verifier on one uploaded recording, as a process of its own: the recording is
// outside input, and a game played from it must not take the server with it when it goes wrong.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct TVerifierLimits {
    std::chrono::milliseconds WallTime{120000};      // killed after it
    uint64_t AddressSpaceBytes = uint64_t{2} << 30;  // 0: no limit
    size_t MaxOutputBytes = 4096;                    // of its standard output; more is a fault of its own
};

struct TVerifierRun {
    bool Started = false;  // false: no verdict at all (why in Problem), the job is not at fault
    std::string Problem;
    bool Cancelled = false;  // killed because the server is stopping: no verdict either
    bool TimedOut = false;
    bool OutputTooLong = false;
    int Signal = 0;     // the signal that ended it, or 0
    int ExitCode = -1;  // when it exited
    std::string Output;
};

// Writes recording to a file in a private folder of its own, runs "verifier FILE" there (no
// shell, a clean environment, limits on time, memory, CPU, files and output), and removes the
// folder again. Setting cancelled kills it within a moment.
TVerifierRun RunVerifier(const std::string& verifier, const std::string& recording,
                         const TVerifierLimits& limits, const std::atomic<bool>* cancelled = nullptr);

// What the verifier printed, read strictly: its six lines in their order, each number whole.
struct TVerifierReport {
    std::string Build;
    int32_t Level = 0;
    int32_t Score = 0;
    int32_t Lives = 0;
    uint32_t Frames = 0;
    uint64_t Digest = 0;
};
std::optional<TVerifierReport> ParseVerifierReport(const std::string& output);

// The verdict on a run for a row of that score: verified only when the verifier played the whole
// recording and printed exactly that score; otherwise the short reason why not.
bool JudgeRun(const TVerifierRun& run, int32_t rowScore, std::string& reason);
