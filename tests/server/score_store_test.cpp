// The scores database, its writer thread and the one-time values, below the server's routes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "score_server_fixture.h"
#include "server/group_commit.h"
#include "server/one_time_values.h"
#include "server/sqlite_store.h"
#include "verify_queue_cases.h"

namespace {

using namespace std::chrono_literals;

// A database file removed with its log whatever the test does.
struct TDatabaseFile {
    std::filesystem::path Path = TemporaryDatabase();
    ~TDatabaseFile() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(Path.string() + suffix);
    }
    TStoreSettings Settings(int busyTimeoutMs = 3000) const {
        TStoreSettings settings;
        settings.Database = Path.string();
        settings.BusyTimeoutMs = busyTimeoutMs;
        return settings;
    }
};

// Another program's connection to the same file, as an operator's sqlite3 would hold it.
struct TOtherConnection {
    sqlite3* Handle = nullptr;
    explicit TOtherConnection(const std::filesystem::path& path) { sqlite3_open(path.c_str(), &Handle); }
    ~TOtherConnection() { sqlite3_close(Handle); }
    int Run(const char* sql) { return sqlite3_exec(Handle, sql, nullptr, nullptr, nullptr); }
};

}  // namespace

TEST(ScoreStore, KeepsScoresInItsFileAndListsTheBestHundredFirst) {
    TDatabaseFile file;
    {
        auto store = OpenSqliteStore(file.Settings());
        for (int i = 0; i < 105; ++i)
            ASSERT_EQ(AddNow(*store, "n" + std::to_string(i), i * 7 % 105, "", i), TStoreOutcome::Done);
        ASSERT_EQ(AddNow(*store, std::string("\0\xFF", 2), 1000, std::string(1, '\0'), 200),
                  TStoreOutcome::Done);
    }
    auto reopened = OpenSqliteStore(file.Settings());
    EXPECT_EQ(reopened->Best(1000).size(), 106u);
    const std::vector<TStoredScore> best = reopened->Best(100);
    ASSERT_EQ(best.size(), 100u);
    EXPECT_EQ(best[0].Name, std::string("\0\xFF", 2));
    EXPECT_EQ(best[0].AddText, std::string(1, '\0'));
    for (size_t i = 1; i < best.size(); ++i) EXPECT_GE(best[i - 1].Score, best[i].Score);
    // The page was read back at start, not only after a change.
    EXPECT_NE(reopened->Page()->find("<td class=\"name\">n"), std::string::npos);
}

// Another program's lock does not make the page lie, and a score is refused as busy only after
// the busy timeout, with nothing stored; once the lock is gone scores are stored again.
TEST(ScoreStore, AnotherProgramsLockMakesScoresWaitThenBusyAndThePageStays) {
    TDatabaseFile file;
    auto store = OpenSqliteStore(file.Settings(300));
    ASSERT_EQ(AddNow(*store, "Early", 70, "", 1), TStoreOutcome::Done);
    TOtherConnection other(file.Path);

    // Reading, as a query or a backup does: writes go on beside it.
    ASSERT_EQ(other.Run("BEGIN; SELECT COUNT(*) FROM scores;"), SQLITE_OK);
    EXPECT_EQ(AddNow(*store, "Beside", 60, "", 2), TStoreOutcome::Done);
    ASSERT_EQ(other.Run("COMMIT"), SQLITE_OK);

    // Writing, past the busy timeout.
    ASSERT_EQ(other.Run("BEGIN EXCLUSIVE; INSERT INTO scores (name, score, add_text, received_at) "
                        "VALUES ('Other', 1, '', 0);"),
              SQLITE_OK);
    EXPECT_EQ(AddNow(*store, "Late", 50, "", 3), TStoreOutcome::Busy);
    EXPECT_NE(store->Page()->find("Early"), std::string::npos);
    EXPECT_NE(store->Page()->find("Beside"), std::string::npos);

    // Writing, but shorter than the timeout: the score waits, then is stored.
    auto release = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(100ms);
        return other.Run("COMMIT");
    });
    EXPECT_EQ(AddNow(*store, "Patient", 40, "", 4), TStoreOutcome::Done);
    EXPECT_EQ(release.get(), SQLITE_OK);
    std::vector<std::string> names;
    for (const TStoredScore& score : store->Best(10)) names.push_back(score.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Early", "Beside", "Patient", "Other"}));
}

TEST(ScoreStore, RefusesToOpenADamagedFileWithSqlitesReason) {
    TDatabaseFile file;
    {
        auto store = OpenSqliteStore(file.Settings());
        for (int i = 0; i < 400; ++i)
            ASSERT_EQ(AddNow(*store, std::string(10, 'a' + i % 26), i, "x", i), TStoreOutcome::Done);
    }
    {
        TOtherConnection checkpoint(file.Path);
        ASSERT_EQ(checkpoint.Run("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;"), SQLITE_OK);
    }
    // Pages 3 to 5 overwritten, the file's header left whole.
    {
        std::fstream bytes(file.Path, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(2 * 4096);
        const std::string junk(3 * 4096, '\x5A');
        bytes.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    try {
        OpenSqliteStore(file.Settings());
        FAIL() << "a damaged file was opened";
    } catch (const std::runtime_error& error) {
        const std::string why = error.what();
        EXPECT_NE(why.find("is damaged"), std::string::npos) << why;
        EXPECT_GT(why.size(), why.find("is damaged: ") + 12) << why;
    }
    TStoreSettings nowhere;
    nowhere.Database = "/nonexistent-folder/scores.db";
    EXPECT_THROW(OpenSqliteStore(nowhere), std::runtime_error);
}

// Everything pushed while a batch is being written goes in the next one, in order.
TEST(GroupCommit, WritesWhatGatheredDuringACommitAsOneBatch) {
    std::promise<void> firstStarted;
    std::promise<void> letFirstEnd;
    std::shared_future<void> mayEnd = letFirstEnd.get_future().share();
    std::vector<std::vector<int32_t>> batches;
    std::mutex lock;
    {
        TGroupCommit writer(
            [&](std::vector<TWriteItem>& batch) {
                std::vector<int32_t> scores;
                for (TWriteItem& item : batch) scores.push_back(item.Score.Score);
                {
                    std::lock_guard<std::mutex> guard(lock);
                    batches.push_back(scores);
                    if (batches.size() == 1) firstStarted.set_value();
                }
                if (scores.front() == 0) mayEnd.wait();
                for (TWriteItem& item : batch) item.Added(TStoreOutcome::Done);
            },
            nullptr, 1s, 512);
        auto push = [&](int32_t score) {
            TWriteItem item;
            item.Score.Score = score;
            item.Added = [](TStoreOutcome) {};
            writer.Push(std::move(item));
        };
        push(0);
        firstStarted.get_future().wait();
        for (int32_t score = 1; score <= 50; ++score) push(score);
        letFirstEnd.set_value();
    }  // the writer ends after writing what is queued
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0], std::vector<int32_t>{0});
    ASSERT_EQ(batches[1].size(), 50u);
    for (int32_t i = 0; i < 50; ++i) EXPECT_EQ(batches[1][static_cast<size_t>(i)], i + 1);
}

TEST(OneTimeValues, AFloodFromOneAddressForgetsOnlyThatAddresssValues) {
    TOneTimeValues values(16, 1000);
    const auto now = TOneTimeValues::Clock::now();
    const std::string player = values.Issue("127.198.100.7", now);
    const std::string floodersFirst = values.Issue("127.203.113.9", now);
    for (int i = 0; i < 5000; ++i) values.Issue("127.203.113.9", now);
    EXPECT_TRUE(values.Redeem(player, now));
    EXPECT_FALSE(values.Redeem(floodersFirst, now));
    EXPECT_EQ(values.LiveCount(), 16u);
    // Past the capacity of all, from many addresses, the oldest of all go first.
    const std::string early = values.Issue("127.192.2.1", now);
    for (int i = 0; i < 1000; ++i)
        values.Issue("127.10." + std::to_string(i / 250) + "." + std::to_string(i % 250), now);
    EXPECT_FALSE(values.Redeem(early, now));
    EXPECT_LE(values.LiveCount(), 1000u);
    EXPECT_FALSE(values.Redeem("", now));
}

TEST(OneTimeValues, AValueLivesTenMinutes) {
    TOneTimeValues values;
    const auto start = TOneTimeValues::Clock::now();
    const std::string kept = values.Issue("a", start);
    const std::string late = values.Issue("a", start);
    EXPECT_TRUE(values.Redeem(kept, start + 9min + 59s));
    EXPECT_FALSE(values.Redeem(kept, start + 9min + 59s));
    EXPECT_FALSE(values.Redeem(late, start + 10min));
    EXPECT_EQ(values.LiveCount(), 0u);
}

TEST(ScoreStoreRecordings, TicketsAreUsedOnceWithinTheirTime) {
    TDatabaseFile file;
    TStoreSettings settings = file.Settings();
    settings.UploadTicketSeconds = 600;
    auto store = OpenSqliteStore(settings);
    verify_cases::TicketsAreUsedOnceWithinTheirTime(*store, 600);
}

TEST(ScoreStoreRecordings, TheQueueSharesClaimsReclaimsAndGivesUp) {
    TDatabaseFile file;
    std::atomic<int64_t> now{verify_cases::T0};
    TStoreSettings settings = file.Settings();
    settings.WallSeconds = [&] { return now.load(); };
    settings.ClaimTimeoutSeconds = 300;
    settings.MaxAttempts = 2;
    {
        auto store = OpenSqliteStore(settings);
        verify_cases::QueueSharesClaimsAndReclaims(
            *store, [&] { now += 301; }, 2);
    }
    // Only the verified score is listed when the page is to show no other.
    settings.VerifiedOnly = true;
    auto verifiedOnly = OpenSqliteStore(settings);
    const std::vector<TStoredScore> best = verifiedOnly->Best(100);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].Score, 10);
    EXPECT_EQ(verifiedOnly->Page()->find(">20<"), std::string::npos);
}

// A database made before the recordings gains their columns and keeps its scores, unverified.
TEST(ScoreStoreRecordings, AnOlderDatabaseGainsTheColumnsAndKeepsItsScores) {
    TDatabaseFile file;
    {
        TOtherConnection old(file.Path);
        ASSERT_EQ(
            old.Run("CREATE TABLE scores (id INTEGER PRIMARY KEY AUTOINCREMENT, name BLOB NOT NULL,"
                    " score INTEGER NOT NULL, add_text BLOB NOT NULL, received_at INTEGER NOT NULL);"
                    "INSERT INTO scores (name, score, add_text, received_at) VALUES ('Old', 77, '', 1)"),
            SQLITE_OK);
    }
    auto store = OpenSqliteStore(file.Settings());
    EXPECT_EQ(verify_cases::RowOf(*store, 77).Verification, TVerification::None);
    const std::string ticket = verify_cases::AddForUpload(*store, 88, verify_cases::T0);
    EXPECT_EQ(verify_cases::UploadNow(*store, ticket, "rec", verify_cases::T0), TUploadOutcome::Stored);
    EXPECT_EQ(verify_cases::RowOf(*store, 88).Verification, TVerification::Pending);
}
