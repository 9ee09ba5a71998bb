// The recordings' tickets and the verification queue, the same for every store: the SQLite and
// the PostgreSQL tests run these cases against their own store.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "server/score_store.h"

namespace verify_cases {

inline constexpr int64_t T0 = 1700000000;

// Stores a score through a fresh value of its own; returns the value, now the score's ticket.
inline std::string AddForUpload(TScoreStore& store, int32_t score, int64_t at) {
    std::promise<std::string> issued;
    store.Issue("127.0.0.9", [&](TStoreOutcome, std::string value) { issued.set_value(std::move(value)); });
    const std::string value = issued.get_future().get();
    std::promise<TStoreOutcome> added;
    store.Add({"Ann", score, "", value, at}, [&](TStoreOutcome outcome) { added.set_value(outcome); });
    EXPECT_EQ(added.get_future().get(), TStoreOutcome::Done);
    return value;
}

inline TUploadOutcome UploadNow(TScoreStore& store, const std::string& ticket, const std::string& bytes,
                                int64_t at) {
    std::promise<TUploadOutcome> done;
    store.AddRecording({ticket, bytes, at}, [&](TUploadOutcome outcome) { done.set_value(outcome); });
    return done.get_future().get();
}

inline std::shared_ptr<const std::string> FetchNow(TScoreStore& store, int64_t id) {
    std::promise<std::shared_ptr<const std::string>> done;
    store.FetchRecording(id, [&](TStoreOutcome outcome, std::shared_ptr<const std::string> bytes) {
        EXPECT_EQ(outcome, TStoreOutcome::Done);
        done.set_value(std::move(bytes));
    });
    return done.get_future().get();
}

// The row of that score (the cases use distinct scores).
inline TStoredScore RowOf(TScoreStore& store, int32_t score) {
    for (const TStoredScore& row : store.Best(1000)) {
        if (row.Score == score) return row;
    }
    ADD_FAILURE() << "no row of score " << score;
    return {};
}

// A ticket lets one recording in within its time; an unknown, used or expired one keeps nothing.
inline void TicketsAreUsedOnceWithinTheirTime(TScoreStore& store, int64_t ticketSeconds) {
    const std::string kept = AddForUpload(store, 100, T0);
    const std::string late = AddForUpload(store, 50, T0);
    EXPECT_EQ(UploadNow(store, kept, "first", T0 + 1), TUploadOutcome::Stored);
    EXPECT_EQ(UploadNow(store, kept, "again", T0 + 2), TUploadOutcome::Unknown);
    EXPECT_EQ(UploadNow(store, "ABCDEFGHabcdefgh", "never given", T0 + 2), TUploadOutcome::Unknown);
    EXPECT_EQ(UploadNow(store, late, "late", T0 + ticketSeconds), TUploadOutcome::Expired);
    EXPECT_EQ(UploadNow(store, late, "later", T0 + 1), TUploadOutcome::Unknown);

    const TStoredScore keptRow = RowOf(store, 100);
    const TStoredScore lateRow = RowOf(store, 50);
    EXPECT_EQ(keptRow.Verification, TVerification::Pending);
    EXPECT_EQ(lateRow.Verification, TVerification::None);
    const auto bytes = FetchNow(store, keptRow.Id);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "first");
    EXPECT_FALSE(FetchNow(store, lateRow.Id));
}

// Waits for the page to hold text: it is read again a moment after a verdict.
inline bool PageShows(TScoreStore& store, const std::string& text) {
    for (int i = 0; i < 100; ++i) {
        if (store.Page()->find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Two queues never hold one job; a verdict counts only while its claim stands; a claim past the
// timeout is taken again; a released job is not counted; a job claimed too often is failed.
// passClaimTimeout moves the claims' clock past the timeout.
inline void QueueSharesClaimsAndReclaims(TScoreStore& store, const std::function<void()>& passClaimTimeout,
                                         int maxAttempts) {
    EXPECT_EQ(UploadNow(store, AddForUpload(store, 10, T0), "ten", T0), TUploadOutcome::Stored);
    EXPECT_EQ(UploadNow(store, AddForUpload(store, 20, T0), "twenty", T0), TUploadOutcome::Stored);
    auto first = store.OpenVerifyQueue();
    auto second = store.OpenVerifyQueue();
    const auto ten = first->Claim();
    const auto twenty = second->Claim();
    ASSERT_TRUE(ten && twenty);
    EXPECT_EQ(ten->Score, 10);
    EXPECT_EQ(ten->Recording, "ten");
    EXPECT_EQ(ten->Attempt, 1);
    EXPECT_EQ(twenty->Score, 20);
    EXPECT_FALSE(first->Claim());  // both held

    EXPECT_TRUE(first->Finish(*ten, true, ""));
    EXPECT_TRUE(PageShows(store, "check verified"));
    passClaimTimeout();
    const auto again = first->Claim();  // the second queue's holder "died"
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ScoreId, twenty->ScoreId);
    EXPECT_EQ(again->Attempt, 2);
    EXPECT_FALSE(second->Finish(*twenty, true, ""));  // its claim was lost
    EXPECT_TRUE(first->Finish(*again, false, "played to 19, not 20"));
    EXPECT_EQ(RowOf(store, 10).Verification, TVerification::Verified);
    EXPECT_EQ(RowOf(store, 20).Verification, TVerification::Failed);
    EXPECT_FALSE(first->Claim());

    EXPECT_EQ(UploadNow(store, AddForUpload(store, 30, T0), "thirty", T0), TUploadOutcome::Stored);
    const auto released = first->Claim();
    ASSERT_TRUE(released);
    first->Release(*released);
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        const auto claimed = second->Claim();
        ASSERT_TRUE(claimed) << attempt;
        EXPECT_EQ(claimed->ScoreId, released->ScoreId);
        EXPECT_EQ(claimed->Attempt, attempt);
        passClaimTimeout();
    }
    EXPECT_FALSE(second->Claim());
    EXPECT_EQ(RowOf(store, 30).Verification, TVerification::Failed);
    EXPECT_TRUE(PageShows(
        store, "check failed\">failed <a href=\"recording?id=" + std::to_string(released->ScoreId)));
}

}  // namespace verify_cases
