// The store's writer thread: the network threads queue work and go on; the writer takes
// everything queued so far as one batch, writes it with one commit, and answers each item. While a
// batch is being written the next one gathers, so the commits per second stay few however many
// submissions arrive.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/score_store.h"

// One piece of work for the writer: a one-time value to hand out, or a score to store.
struct TWriteItem {
    enum class TKind : uint8_t { Issue, Add, Upload, Fetch };
    TKind Kind = TKind::Add;
    std::string Address;            // Issue: the client's address
    TScoreToAdd Score;              // Add
    TScoreStore::IssueDone Issued;  // Issue: called with the value
    TScoreStore::AddDone Added;     // Add: called once the row is durable, or with why not
    TRecordingToAdd Upload;         // Upload
    TScoreStore::UploadDone Uploaded;
    int64_t FetchId = 0;  // Fetch: the score whose recording is read
    TScoreStore::FetchDone Fetched;
};

// Answers an item of any kind with a failure of the whole batch (Busy or Failed); nothing of it
// was done.
void AnswerUndone(TWriteItem& item, TStoreOutcome outcome);

class TGroupCommit {
public:
    // write gets each batch, never empty, and must answer every item (Issued or Added) exactly once; idle
    // runs when nothing has come for idleEvery, and after each batch (a store refreshes its page there).
    using TWrite = std::function<void(std::vector<TWriteItem>& batch)>;
    using TIdle = std::function<void()>;

    TGroupCommit(TWrite write, TIdle idle, std::chrono::milliseconds idleEvery, size_t maxBatch);
    // Writes what is still queued, then stops the thread.
    ~TGroupCommit();
    TGroupCommit(const TGroupCommit&) = delete;
    TGroupCommit& operator=(const TGroupCommit&) = delete;

    void Push(TWriteItem item);
    // Each kind of work, queued.
    void PushIssue(std::string address, TScoreStore::IssueDone done);
    void PushAdd(TScoreToAdd score, TScoreStore::AddDone done);
    void PushUpload(TRecordingToAdd recording, TScoreStore::UploadDone done);
    void PushFetch(int64_t scoreId, TScoreStore::FetchDone done);

private:
    void Run();

    const TWrite Write;
    const TIdle Idle;
    const std::chrono::milliseconds IdleEvery;
    const size_t MaxBatch;
    std::mutex Lock;
    std::condition_variable Arrived;
    std::vector<TWriteItem> Queue;
    bool Stopping = false;
    std::thread Writer;  // last: starts once everything above is set
};
