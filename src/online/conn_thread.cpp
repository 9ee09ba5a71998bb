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

bool ConnThread::Finished() const { return Ended.load(); }

void ConnThread::Cancel() { Cancelled = true; }

void ConnThread::Execute() {
    Platform::LowestThreadPriority();
    // Any failure of the version check leaves its answer empty, and an empty answer is refused.
    std::string response =
        HttpGet(VersionCheckAddress(ServerBase), Limits, Cancelled).value_or(std::string());
    if (!VersionAccepted(response) || Cancelled) {
        Result = TSubmissionOutcome::Failed;
        Ended = true;
        return;
    }
    const std::string value = ServerValue(response);
    std::string text = BuildSubmissionText(Data.Name, Data.Score, value, Data.AddText);
    // Whatever becomes of the submission, the game goes back to the main menu.
    const bool accepted =
        HttpGet(SubmissionAddress(ServerBase, EncodeSubmission(text)), Limits, Cancelled).has_value();
    Result = TSubmissionOutcome::Done;
    if (accepted && !value.empty() && !Data.Recording.empty()) {
        HttpPost(RecordingUploadAddress(ServerBase, value), Data.Recording, "application/octet-stream",
                 Limits, Cancelled);
    }
    Ended = true;
}
