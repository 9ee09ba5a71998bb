// The PostgreSQL store against a throwaway cluster of its own (scripts/throwaway-postgres.sh):
// values shared by two stores, the quota and the ten minutes, whole batches, the page following
// the other instance, and a lost connection.
#include "server/postgres_store.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <random>
#include <thread>

#include "verify_queue_cases.h"

namespace {

std::string Uri;  // the throwaway cluster's database, set by the environment below

// Runs a command and returns its output; empty when it failed.
std::string Output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[256];
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    if (pclose(pipe) != 0) return std::string();
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class TThrowawayCluster : public testing::Environment {
public:
    void SetUp() override {
        Folder = std::filesystem::temp_directory_path() /
                 ("coopward-pg-test-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(Folder);
        // The cluster's owner (postgres, under root) must get through to its folder.
        std::filesystem::permissions(Folder, std::filesystem::perms::owner_all |
                                                 std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_exec);
        Uri = Output(std::string(THROWAWAY_POSTGRES) + " start " + (Folder / "pg").string() + " " +
                     std::to_string(FreePort()));
        ASSERT_TRUE(Uri.starts_with("postgresql://")) << "the throwaway cluster did not start";
    }
    void TearDown() override {
        Output(std::string(THROWAWAY_POSTGRES) + " stop " + (Folder / "pg").string());
        std::filesystem::remove_all(Folder);
    }

private:
    std::filesystem::path Folder;
};

const auto* const Cluster = testing::AddGlobalTestEnvironment(new TThrowawayCluster);

// A connection of the test's own, to look at and meddle with the tables.
class TDatabase {
public:
    TDatabase() : Connection(PQconnectdb(Uri.c_str())) { Sql("SET client_min_messages = warning"); }
    ~TDatabase() { PQfinish(Connection); }
    // The first field of the answer ("" for none); fails the test when the statement fails.
    std::string Sql(const std::string& sql) {
        PGresult* result = PQexec(Connection, sql.c_str());
        const ExecStatusType status = PQresultStatus(result);
        EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            << sql << ": " << PQerrorMessage(Connection);
        std::string first =
            status == PGRES_TUPLES_OK && PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
        PQclear(result);
        return first;
    }

private:
    PGconn* Connection;
};

struct TIssued {
    TStoreOutcome Outcome;
    std::string Value;
};

std::future<TIssued> Issue(TScoreStore& store, const std::string& address) {
    auto promise = std::make_shared<std::promise<TIssued>>();
    store.Issue(address, [promise](TStoreOutcome outcome, std::string value) {
        promise->set_value({outcome, std::move(value)});
    });
    return promise->get_future();
}

std::string IssueNow(TScoreStore& store, const std::string& address = "127.192.2.1") {
    TIssued issued = Issue(store, address).get();
    EXPECT_EQ(issued.Outcome, TStoreOutcome::Done);
    EXPECT_EQ(issued.Value.size(), 16u);
    return issued.Value;
}

std::future<TStoreOutcome> Add(TScoreStore& store, const std::string& name, int32_t score,
                               const std::string& value) {
    auto promise = std::make_shared<std::promise<TStoreOutcome>>();
    store.Add({name, score, "text", value, 1'700'000'000},
              [promise](TStoreOutcome outcome) { promise->set_value(outcome); });
    return promise->get_future();
}

TStoreOutcome AddNow(TScoreStore& store, const std::string& name, int32_t score, const std::string& value) {
    return Add(store, name, score, value).get();
}

// Waits up to five seconds for what.
template <class TCondition>
bool Eventually(TCondition what) {
    for (int i = 0; i < 100; ++i) {
        if (what()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return what();
}

class PostgresStore : public testing::Test {
protected:
    void SetUp() override { Database.Sql("DROP TABLE IF EXISTS recordings, scores, one_time_values"); }

    std::unique_ptr<TScoreStore> Open(size_t valuesPerAddress = 16, int busyTimeoutMs = 3000) {
        TStoreSettings settings;
        settings.Database = Uri;
        settings.ValuesPerAddress = valuesPerAddress;
        settings.BusyTimeoutMs = busyTimeoutMs;
        return OpenPostgresStore(settings);
    }

    TDatabase Database;
};

TEST_F(PostgresStore, OneInstanceTakesTheValuesAnotherGaveAndFollowsItsRows) {
    auto first = Open();
    auto second = Open();
    EXPECT_NE(first->Page()->find("<html"), std::string::npos);

    const std::string value = IssueNow(*first);
    const std::string name("Hen\0\xFFrietta", 10);
    EXPECT_EQ(AddNow(*second, name, 4321, value), TStoreOutcome::Done);
    EXPECT_EQ(AddNow(*second, "again", 5, value), TStoreOutcome::ValueRefused);
    EXPECT_EQ(AddNow(*first, "again", 5, value), TStoreOutcome::ValueRefused);

    const std::vector<TStoredScore> best = first->Best(10);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].Name, name);  // every byte, the NUL and the 0xFF too
    EXPECT_EQ(best[0].Score, 4321);
    EXPECT_EQ(best[0].AddText, "text");
    EXPECT_EQ(best[0].ReceivedAt, 1'700'000'000);

    // The other instance hears of the row and reads its page again.
    EXPECT_NE(second->Page()->find("4321"), std::string::npos);
    EXPECT_TRUE(Eventually([&] { return first->Page()->find("4321") != std::string::npos; }));

    // And the tables stay as they are when opened again.
    second.reset();
    EXPECT_EQ(Open()->Best(10).size(), 1u);
}

TEST_F(PostgresStore, RefusesValuesPastTheQuotaTheirTimeOrNeverGiven) {
    auto store = Open(3);
    const std::string otherAddress = IssueNow(*store, "127.198.100.7");
    std::vector<std::string> values;
    for (int i = 0; i < 5; ++i) values.push_back(IssueNow(*store, "127.192.2.1"));
    EXPECT_EQ(Database.Sql("SELECT count(*) FROM one_time_values WHERE address = '127.192.2.1'"), "3");

    const std::string stale = IssueNow(*store, "127.203.113.9");
    const std::string nearlyStale = IssueNow(*store, "127.203.113.9");
    Database.Sql(
        "UPDATE one_time_values SET issued_at = now() - interval '10 minutes 1 second' WHERE value = '" +
        stale + "'");
    Database.Sql(
        "UPDATE one_time_values SET issued_at = now() - interval '9 minutes 55 seconds' WHERE value = '" +
        nearlyStale + "'");

    const struct {
        std::string Value;
        TStoreOutcome Expected;
    } cases[] = {
        {values[0], TStoreOutcome::ValueRefused},  // the address's oldest, forgotten
        {values[1], TStoreOutcome::ValueRefused},
        {values[2], TStoreOutcome::Done},
        {values[4], TStoreOutcome::Done},
        {otherAddress, TStoreOutcome::Done},  // another address's quota is its own
        {stale, TStoreOutcome::ValueRefused},
        {nearlyStale, TStoreOutcome::Done},
        {"AAAAAAAAAAAAAAAA", TStoreOutcome::ValueRefused},
        {"", TStoreOutcome::ValueRefused},
        {values[3].substr(0, 8) + std::string("\0\xC3(", 3) + values[3].substr(11),
         TStoreOutcome::ValueRefused},
        {values[3], TStoreOutcome::Done},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(AddNow(*store, "n", 1, entry.Value), entry.Expected) << entry.Value;
    }
    EXPECT_EQ(store->Best(100).size(), 5u);
}

TEST_F(PostgresStore, StoresABatchWholeAndInThePageOrder) {
    auto store = Open(1000);
    std::vector<std::future<TIssued>> issued;
    for (int i = 0; i < 300; ++i) issued.push_back(Issue(*store, "127.192.2.1"));
    std::vector<std::string> values;
    for (auto& value : issued) values.push_back(value.get().Value);
    // All at once: the writer takes them in a few batches, the refused ones among the stored.
    std::vector<std::future<TStoreOutcome>> outcomes;
    for (int i = 0; i < 300; ++i) outcomes.push_back(Add(*store, "n" + std::to_string(i), i % 7, values[i]));
    for (int i = 0; i < 300; i += 3)
        outcomes.push_back(Add(*store, "twice" + std::to_string(i), 99, values[i]));
    for (int i = 0; i < 300; ++i) EXPECT_EQ(outcomes[i].get(), TStoreOutcome::Done) << i;
    for (size_t i = 300; i < outcomes.size(); ++i)
        EXPECT_EQ(outcomes[i].get(), TStoreOutcome::ValueRefused) << i;

    EXPECT_EQ(Database.Sql("SELECT count(*) FROM scores"), "300");
    const std::vector<TStoredScore> best = store->Best(TScoreStore::PageLength);
    ASSERT_EQ(best.size(), 100u);
    for (size_t i = 1; i < best.size(); ++i) {
        EXPECT_TRUE(best[i - 1].Score > best[i].Score ||
                    (best[i - 1].Score == best[i].Score && best[i - 1].Id < best[i].Id));
    }
    EXPECT_EQ(best[0].Score, 6);
}

TEST_F(PostgresStore, ABatchThatCannotCommitStoresNothingAndSaysBusy) {
    auto store = Open(16, 300);
    const std::string first = IssueNow(*store);
    const std::string free = IssueNow(*store);
    const std::string second = IssueNow(*store);

    // Another transaction holds two of the values past the store's lock timeout.
    PGconn* holder = PQconnectdb(Uri.c_str());
    PQclear(PQexec(holder, "BEGIN"));
    PGresult* held = PQexec(holder, ("SELECT 1 FROM one_time_values WHERE value IN ('" + first + "', '" +
                                     second + "') FOR UPDATE")
                                        .c_str());
    ASSERT_EQ(PQntuples(held), 2);
    PQclear(held);
    // The first waits out its batch; the other two gather meanwhile and share the next one, whose
    // stored row goes when the held value stops it.
    auto waiting = Add(*store, "first", 1, first);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto stored = Add(*store, "free", 2, free);
    auto stopped = Add(*store, "second", 3, second);
    EXPECT_EQ(waiting.get(), TStoreOutcome::Busy);
    EXPECT_EQ(stored.get(), TStoreOutcome::Busy);
    EXPECT_EQ(stopped.get(), TStoreOutcome::Busy);
    EXPECT_EQ(Database.Sql("SELECT count(*) FROM scores"), "0");
    PQclear(PQexec(holder, "ROLLBACK"));
    PQfinish(holder);

    // None of the values was used up.
    for (const std::string& value : {first, free, second})
        EXPECT_EQ(AddNow(*store, "again", 4, value), TStoreOutcome::Done);
}

TEST_F(PostgresStore, ConnectsAgainAfterLosingTheDatabase) {
    auto store = Open();
    auto other = Open();
    const std::string value = IssueNow(*store);
    Database.Sql(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
        " WHERE datname = current_database() AND pid <> pg_backend_pid()");
    // Busy while the connection is being made again, never Failed; then as before.
    std::string fresh;
    ASSERT_TRUE(Eventually([&] {
        TIssued issued = Issue(*store, "127.192.2.1").get();
        EXPECT_NE(issued.Outcome, TStoreOutcome::Failed);
        fresh = issued.Value;
        return issued.Outcome == TStoreOutcome::Done;
    }));
    EXPECT_TRUE(Eventually([&] { return AddNow(*other, "old", 77, value) != TStoreOutcome::Busy; }));
    EXPECT_EQ(other->Best(1).size(), 1u);
    // It listens again: the other instance's row reaches its page.
    EXPECT_TRUE(Eventually([&] { return store->Page()->find("77") != std::string::npos; }));
    EXPECT_EQ(AddNow(*store, "new", 88, fresh), TStoreOutcome::Done);
}

TEST(PostgresStoreOpen, ThrowsWithTheDatabasesReason) {
    const std::string withoutDatabase = Uri.substr(0, Uri.rfind('/'));
    // A user who may not make tables (PostgreSQL 15 lets only the owner create in public).
    TDatabase database;
    database.Sql("DROP TABLE IF EXISTS recordings, scores, one_time_values");
    database.Sql("CREATE ROLE visitor LOGIN");
    const std::string asVisitor = "postgresql://visitor@" + Uri.substr(Uri.find('@') + 1);
    const struct {
        std::string Database;
        std::string Reason;
    } cases[] = {
        {"postgresql://127.0.0.1:" + std::to_string(FreePort()) + "/scores", "refused"},
        {withoutDatabase + "/nowhere", "\"nowhere\" does not exist"},
        {asVisitor, "cannot make the score tables: ERROR:  permission denied"},
    };
    for (const auto& entry : cases) {
        TStoreSettings settings;
        settings.Database = entry.Database;
        try {
            OpenPostgresStore(settings);
            ADD_FAILURE() << entry.Database << " opened";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(entry.Reason), std::string::npos) << error.what();
        }
    }
}

}  // namespace

TEST_F(PostgresStore, RecordingTicketsAreUsedOnceWithinTheirTime) {
    auto store = Open();
    verify_cases::TicketsAreUsedOnceWithinTheirTime(*store, 600);
}

// The claims follow the database's clock: a timeout of a second, waited out.
TEST_F(PostgresStore, TheVerificationQueueSharesClaimsReclaimsAndGivesUp) {
    TStoreSettings settings;
    settings.Database = Uri;
    settings.ClaimTimeoutSeconds = 1;
    settings.MaxAttempts = 2;
    auto store = OpenPostgresStore(settings);
    verify_cases::QueueSharesClaimsAndReclaims(
        *store, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1200)); }, 2);
}
