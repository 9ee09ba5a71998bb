// The workers that verify uploaded recordings: each claims a job from the database's queue, runs
// the verifier on it as a process of its own, and records the verdict. Several instances on one
// database share the queue.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "server/run_verifier.h"
#include "server/score_store.h"

struct TVerifySettings {
    std::string Verifier;  // the verifier program's path
    int Workers = 2;       // 0: this instance verifies nothing
    TVerifierLimits Limits;
    std::chrono::milliseconds PollEvery{500};  // between two looks at an empty queue
    std::chrono::milliseconds RetryAfter{
        5000};  // after the verifier could not be started, or the database failed
};

class TVerifyPool {
public:
    // log gets a line for each verdict and each problem the operator must hear of.
    TVerifyPool(TScoreStore& store, TVerifySettings settings, std::ostream& log);
    // Stops the workers; a verifier still running is killed and its job goes back to the queue.
    ~TVerifyPool();
    TVerifyPool(const TVerifyPool&) = delete;
    TVerifyPool& operator=(const TVerifyPool&) = delete;

private:
    void Work();
    // Waits for the time given, or less when the pool stops; false when it stops.
    bool Pause(std::chrono::milliseconds time);
    void Log(const std::string& line);

    TScoreStore& Store;
    const TVerifySettings Settings;
    std::ostream& LogStream;
    std::mutex Lock;
    std::condition_variable Woken;
    std::atomic<bool> Stopping{false};
    std::vector<std::thread> Workers;  // last: they start once everything above is set
};

// The verifier beside the running program: "coopward-verify" in the folder of /proc/self/exe.
std::string VerifierBesideProgram();
