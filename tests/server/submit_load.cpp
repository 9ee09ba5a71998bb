// Load for the score server, sent the game's own way: many submission workers (ConnThread) at
// once, each with a name and a score of its own, polled as the frame loop polls them.
//
//   submit_load BASE COUNT CONCURRENCY   prints "done NAME SCORE" for each worker that sent its
//                                        submission, "failed NAME SCORE" for each that did not
//   submit_load --decode                 reads submissions' encoded texts, one a line, and
//                                        prints "NAME SCORE" for each (or "undecodable")
//
// A worker is done once it sent the submission, whatever the answer: which ones the server
// acknowledged, its proxy's log tells (the cluster test reads it and decodes them here).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <list>
#include <memory>
#include <string>
#include <thread>

#include "online/conn_thread.h"
#include "online/score_codec.h"

namespace {

int Decode() {
    std::string encoded;
    while (std::getline(std::cin, encoded)) {
        std::optional<std::string> text = DecodeSubmission(encoded);
        std::string why;
        std::optional<TSubmission> submission = text ? ParseSubmissionText(*text, why) : std::nullopt;
        if (submission) {
            std::cout << submission->Name << ' ' << submission->Score << '\n';
        } else {
            std::cout << "undecodable\n";
        }
    }
    return 0;
}

struct TWorker {
    std::string Name;
    int32_t Score;
    std::unique_ptr<ConnThread> Thread;
};

int Load(const std::string& base, int count, int concurrency) {
    std::list<TWorker> running;
    int started = 0;
    int done = 0;
    int failed = 0;
    const auto begun = std::chrono::steady_clock::now();
    while (started < count || !running.empty()) {
        while (started < count && static_cast<int>(running.size()) < concurrency) {
            char name[16];
            std::snprintf(name, sizeof name, "L%05d", started);
            const int32_t score = 100000 + started;
            running.push_back(
                {name, score, std::make_unique<ConnThread>(TSubmissionData{name, score, "load", ""}, base)});
            ++started;
        }
        for (auto worker = running.begin(); worker != running.end();) {
            const TSubmissionOutcome outcome = worker->Thread->Outcome();
            if (outcome == TSubmissionOutcome::Running) {
                ++worker;
                continue;
            }
            std::printf("%s %s %d\n", outcome == TSubmissionOutcome::Done ? "done" : "failed",
                        worker->Name.c_str(), worker->Score);
            std::fflush(stdout);
            (outcome == TSubmissionOutcome::Done ? done : failed) += 1;
            worker = running.erase(worker);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    std::fprintf(stderr, "%d workers, %d sent their submission, %d failed, in %.1f s\n", count, done, failed,
                 seconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--decode") return Decode();
    if (argc != 4) {
        std::fprintf(stderr, "usage: submit_load BASE COUNT CONCURRENCY | submit_load --decode\n");
        return 2;
    }
    const int count = std::atoi(argv[2]);
    const int concurrency = std::atoi(argv[3]);
    if (count < 1 || concurrency < 1) {
        std::fprintf(stderr, "COUNT and CONCURRENCY are positive whole numbers\n");
        return 2;
    }
    return Load(argv[1], count, concurrency);
}
