// The worker that sends a new best score: the version check, then the submission, on a thread
// of its own at the lowest priority, with the outcome left for the frame loop to apply.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "online/http_get.h"

// What the worker sends: its own copies, taken when it starts; nothing is shared with the
// frame loop while it runs.
struct TSubmissionData {
    std::string Name;  // the name entered, in the game's 8-bit encoding
    int32_t Score = 0;
    std::string AddText;  // the settings' additional text
};

enum class TSubmissionOutcome : uint8_t { Running, Failed, Done };

// One submission on a thread of the lowest priority: the version check, then the submission.
class ConnThread {
public:
    // Starts at once. The limits bound each of the two requests.
    ConnThread(TSubmissionData data, std::string serverBase, TConnLimits limits = {});
    ~ConnThread();  // cancels what is left and waits for the thread
    ConnThread(const ConnThread&) = delete;
    ConnThread& operator=(const ConnThread&) = delete;

    TSubmissionOutcome Outcome() const;  // read by the frame loop each frame
    void Cancel();                       // the program is ending: requests end within a moment

private:
    void Execute();

    const TSubmissionData Data;
    const std::string ServerBase;
    const TConnLimits Limits;
    std::atomic<bool> Cancelled{false};
    std::atomic<TSubmissionOutcome> Result{TSubmissionOutcome::Running};
    std::thread Worker;  // declared last: it starts once everything above is set
};
