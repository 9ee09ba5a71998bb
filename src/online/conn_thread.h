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
    std::string AddText;    // the settings' additional text
    std::string Recording;  // the game's recording as its file holds it; empty: none to upload
};

enum class TSubmissionOutcome : uint8_t { Running, Failed, Done };

// One submission on a thread of the lowest priority: the version check, then the submission, and
// once the submission was accepted, the upload of the game's recording with the same one-time
// value. The outcome is Done as soon as the submission was sent; the upload goes on after it, and
// what becomes of it changes nothing the player sees.
class ConnThread {
public:
    // Starts at once. The limits bound each of the two requests.
    ConnThread(TSubmissionData data, std::string serverBase, TConnLimits limits = {});
    ~ConnThread();  // cancels what is left and waits for the thread
    ConnThread(const ConnThread&) = delete;
    ConnThread& operator=(const ConnThread&) = delete;

    TSubmissionOutcome Outcome() const;  // read by the frame loop each frame
    bool Finished() const;               // the thread has nothing left to do, the upload included
    void Cancel();                       // the program is ending: requests end within a moment

private:
    void Execute();

    const TSubmissionData Data;
    const std::string ServerBase;
    const TConnLimits Limits;
    std::atomic<bool> Cancelled{false};
    std::atomic<TSubmissionOutcome> Result{TSubmissionOutcome::Running};
    std::atomic<bool> Ended{false};
    std::thread Worker;  // declared last: it starts once everything above is set
};
