// The submission worker. It touches only its own copies and its two atomics: no engine call, no
// game state.
#include "online/conn_thread.h"

#include <utility>

#include "online/score_codec.h"
#include "online/score_server.h"
#include "platform/platform.h"

ConnThread::ConnThread(TSubmissionData data, std::string serverBase, TConnLimits limits)
    : Data(std::move(data)), ServerBase(std::move(serverBase)), Limits(limits) {
    // Here, on the frame loop's thread, before any worker asks for a connection.
    HttpStartUp();
    Worker = std::thread(&ConnThread::Execute, this);
}

ConnThread::~ConnThread() {
    Cancel();
    if (Worker.joinable()) Worker.join();
}

TSubmissionOutcome ConnThread::Outcome() const { return Result.load(); }

void ConnThread::Cancel() { Cancelled = true; }

void ConnThread::Execute() {
    Platform::LowestThreadPriority();
    // Any failure of the version check leaves its answer empty, and an empty answer is refused.
    std::string response =
        HttpGet(VersionCheckAddress(ServerBase), Limits, Cancelled).value_or(std::string());
    if (!VersionAccepted(response) || Cancelled) {
        Result = TSubmissionOutcome::Failed;
        return;
    }
    std::string text = BuildSubmissionText(Data.Name, Data.Score, ServerValue(response), Data.AddText);
    // Whatever becomes of the submission, the game goes back to the main menu.
    HttpGet(SubmissionAddress(ServerBase, EncodeSubmission(text)), Limits, Cancelled);
    Result = TSubmissionOutcome::Done;
}
