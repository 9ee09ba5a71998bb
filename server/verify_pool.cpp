// Each worker: claim, run, judge, record; a verifier that cannot be started leaves the job to
// the queue and is told to the operator.
#include "server/verify_pool.h"

#include <unistd.h>

#include <exception>
#include <filesystem>

TVerifyPool::TVerifyPool(TScoreStore& store, TVerifySettings settings, std::ostream& log)
    : Store(store), Settings(std::move(settings)), LogStream(log) {
    // Each thread starts in the constructor body, after every member is initialised; it runs Work
    // until Stopping is set, and the destructor joins all of them.
    for (int i = 0; i < Settings.Workers; ++i) Workers.emplace_back([this] { Work(); });
}

TVerifyPool::~TVerifyPool() {
    {
        std::lock_guard<std::mutex> guard(Lock);
        // Setting the flag under Lock means a worker can't be caught between testing the predicate
        // in Pause and starting to wait, where it would miss the notify below and sleep out its
        // full pause.
        Stopping = true;
    }
    Woken.notify_all();
    for (std::thread& worker : Workers) worker.join();
}

bool TVerifyPool::Pause(std::chrono::milliseconds time) {
    std::unique_lock<std::mutex> guard(Lock);
    // wait_for with a predicate returns the predicate's value, so this gives true when the time
    // ran out and false as soon as Stopping is seen.
    return !Woken.wait_for(guard, time, [this] { return Stopping.load(); });
}

void TVerifyPool::Log(const std::string& line) {
    std::lock_guard<std::mutex> guard(Lock);
    // The whole line is built before it is written, and Lock keeps lines from different workers
    // from interleaving.
    LogStream << ("coopward-scores: " + line + "\n") << std::flush;
}

void TVerifyPool::Work() {
    std::unique_ptr<TVerifyQueue> queue;
    while (!Stopping) {
        try {
            // The queue is opened lazily, so after a database error (the catch below resets it)
            // the next pass reopens it.
            if (!queue) queue = Store.OpenVerifyQueue();
            std::optional<TVerifyJob> job = queue->Claim();
            if (!job) {
                Pause(Settings.PollEvery);
                continue;
            }
            const TVerifierRun run =
                RunVerifier(Settings.Verifier, job->Recording, Settings.Limits, &Stopping);
            if (!run.Started || run.Cancelled) {
                // Both a verifier that never started and a cancelled one hand the job back
                // unjudged; only a cancel ends the worker, and every other failure is retried
                // after RetryAfter.
                queue->Release(*job);
                if (run.Cancelled) break;
                Log("cannot verify the recording of score " + std::to_string(job->ScoreId) +
                    ", left queued: " + run.Problem);
                Pause(Settings.RetryAfter);
                continue;
            }
            std::string reason;
            const bool verified = JudgeRun(run, job->Score, reason);
            // Finish returns false when this claim no longer holds the job, so only the current
            // claim records a verdict.
            if (!queue->Finish(*job, verified, reason)) {
                Log("the recording of score " + std::to_string(job->ScoreId) +
                    " was claimed again meanwhile; its verdict is left to that claim");
            } else if (verified) {
                Log("score " + std::to_string(job->ScoreId) + " verified");
            } else {
                Log("score " + std::to_string(job->ScoreId) + " failed verification: " + reason);
            }
        } catch (const std::exception& error) {
            Log(std::string("verification: ") + error.what());
            queue.reset();
            Pause(Settings.RetryAfter);
        }
    }
}

std::string VerifierBesideProgram() {
    std::error_code code;
    // If /proc/self/exe can't be read (no /proc, for instance), the bare program name is returned
    // instead of a path.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", code);
    if (code) return "coopward-verify";
    return (program.parent_path() / "coopward-verify").string();
}
