// One writer thread per store, fed through one queue.
#include "server/group_commit.h"

// Each callback gets the failure in its own terms. Issue gets an empty value, and Fetch gets a
// null recording. An upload gets Busy for Busy and Failed for any other outcome.
void AnswerUndone(TWriteItem& item, TStoreOutcome outcome) {
    switch (item.Kind) {
        case TWriteItem::TKind::Issue:
            return item.Issued(outcome, std::string());
        case TWriteItem::TKind::Add:
            return item.Added(outcome);
        case TWriteItem::TKind::Upload:
            return item.Uploaded(outcome == TStoreOutcome::Busy ? TUploadOutcome::Busy
                                                                : TUploadOutcome::Failed);
        case TWriteItem::TKind::Fetch:
            return item.Fetched(outcome, nullptr);
    }
}

// A maxBatch of 0 is taken as 1. Writer is initialised last, so Run sees every other member
// already set.
TGroupCommit::TGroupCommit(TWrite write, TIdle idle, std::chrono::milliseconds idleEvery, size_t maxBatch)
    : Write(std::move(write)),
      Idle(std::move(idle)),
      IdleEvery(idleEvery),
      MaxBatch(maxBatch == 0 ? 1 : maxBatch),
      Writer([this] { Run(); }) {}

// Stopping is set under the lock so the writer's wait predicate cannot miss it; join returns only
// once Run has emptied the queue.
TGroupCommit::~TGroupCommit() {
    {
        std::lock_guard<std::mutex> guard(Lock);
        Stopping = true;
    }
    Arrived.notify_one();
    Writer.join();
}

// The notify comes after the lock is released, so the woken writer does not block on it at once.
void TGroupCommit::Push(TWriteItem item) {
    {
        std::lock_guard<std::mutex> guard(Lock);
        Queue.push_back(std::move(item));
    }
    Arrived.notify_one();
}

void TGroupCommit::PushIssue(std::string address, TScoreStore::IssueDone done) {
    TWriteItem item;
    item.Kind = TWriteItem::TKind::Issue;
    item.Address = std::move(address);
    item.Issued = std::move(done);
    Push(std::move(item));
}

void TGroupCommit::PushAdd(TScoreToAdd score, TScoreStore::AddDone done) {
    TWriteItem item;
    item.Kind = TWriteItem::TKind::Add;
    item.Score = std::move(score);
    item.Added = std::move(done);
    Push(std::move(item));
}

void TGroupCommit::PushUpload(TRecordingToAdd recording, TScoreStore::UploadDone done) {
    TWriteItem item;
    item.Kind = TWriteItem::TKind::Upload;
    item.Upload = std::move(recording);
    item.Uploaded = std::move(done);
    Push(std::move(item));
}

void TGroupCommit::PushFetch(int64_t scoreId, TScoreStore::FetchDone done) {
    TWriteItem item;
    item.Kind = TWriteItem::TKind::Fetch;
    item.FetchId = scoreId;
    item.Fetched = std::move(done);
    Push(std::move(item));
}

void TGroupCommit::Run() {
    std::vector<TWriteItem> batch;
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(Lock);
            // wait_for returns false only when idleEvery passed with nothing queued and no stop
            // asked; Idle then runs outside the lock.
            if (!Arrived.wait_for(guard, IdleEvery, [this] { return Stopping || !Queue.empty(); })) {
                guard.unlock();
                if (Idle) Idle();
                continue;
            }
            // While stopping, the loop keeps taking batches until the queue is empty, so
            // everything queued is written before the thread ends.
            if (Queue.empty()) return;  // stopping, and everything written
            if (Queue.size() <= MaxBatch) {
                // The swap hands over the whole queue in constant time and leaves Queue empty,
                // since batch was cleared after the last write.
                batch.swap(Queue);
            } else {
                // A longer queue is split: the first MaxBatch items go now, and the rest stay
                // queued in order for the next turn.
                batch.assign(std::make_move_iterator(Queue.begin()),
                             std::make_move_iterator(Queue.begin() + static_cast<std::ptrdiff_t>(MaxBatch)));
                Queue.erase(Queue.begin(), Queue.begin() + static_cast<std::ptrdiff_t>(MaxBatch));
            }
        }
        // Write runs without the lock, so Push calls keep queuing while this batch is committed.
        Write(batch);
        batch.clear();
        if (Idle) Idle();
    }
}
