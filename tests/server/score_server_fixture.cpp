// The in-process score server for the tests.
#include "score_server_fixture.h"

#include <future>
#include <random>

#include "online/score_codec.h"

TStoreOutcome AddNow(TScoreStore& store, std::string name, int32_t score, std::string addText,
                     int64_t receivedAt, const std::string& address) {
    // Both store calls answer through callbacks that fill promises, so AddNow blocks until each
    // answer arrives, whichever thread answers. Because of that wait, capturing the promises by
    // reference is fine.
    std::promise<std::string> issued;
    store.Issue(address, [&](TStoreOutcome, std::string value) { issued.set_value(std::move(value)); });
    std::promise<TStoreOutcome> added;
    store.Add({std::move(name), score, std::move(addText), issued.get_future().get(), receivedAt},
              [&](TStoreOutcome outcome) { added.set_value(outcome); });
    return added.get_future().get();
}

std::filesystem::path TemporaryDatabase() {
    // The random number in the name keeps separate runs from sharing one file. It does not
    // guarantee that they never share one.
    return std::filesystem::temp_directory_path() /
           ("coopward-scores-test-" + std::to_string(std::random_device{}()) + ".db");
}

void ScoreServerTest::SetUp() { DatabasePath = TemporaryDatabase(); }

void ScoreServerTest::Start(THttpSettings http, double versionRate, double submitRate) {
    TStoreSettings settings;
    settings.Database = DatabasePath.string();
    // The store sees the fake steady seconds in milliseconds, so AdvanceClocks moves the values'
    // expiry.
    settings.SteadyMs = [this] { return SteadySeconds.load() * 1000; };
    Store = OpenScoreStore(settings);
    Limits = std::make_unique<TRateLimits>(versionRate, submitRate);
    // The routes read the fake wall clock, which becomes each stored row's received time.
    Routes = std::make_unique<TScoreRoutes>(*Store, *Limits, [this] { return WallSeconds.load(); });
    http.Threads = 2;
    Server = std::make_unique<THttpServer>(*Routes, http);
    // Port 0 lets the system pick a free port, and Listen returns the one it chose.
    Port = Server->Listen("127.0.0.1", 0);
    // Run blocks, so it gets its own thread, which TearDown stops and joins.
    Serving = std::thread([this] { Server->Run(); });
}

void ScoreServerTest::TearDown() {
    // Server stays null when a test never called Start, and then there is no thread to join.
    if (Server) {
        Server->Stop();
        Serving.join();
    }
    // The store first: what it still answers goes to connections the stopped server holds.
    Store.reset();
    Server.reset();
    // SQLite's write-ahead log and shared-memory files sit beside the database under these
    // suffixes.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(DatabasePath.string() + suffix);
}

std::string ScoreServerTest::IssueValue() {
    httplib::Result result = Get("/cgi/version.pl?version&prg=Coopward");
    EXPECT_TRUE(result && result->status == 200);
    // If the check fails, the test is already marked failed and an empty string comes back.
    return result ? ServerValue(result->body) : std::string();
}

httplib::Result ScoreServerTest::Get(const std::string& target) {
    // Each request uses a fresh client. The timeouts turn a server that never answers into a
    // failed request instead of a hung test.
    httplib::Client client(Base());
    client.set_connection_timeout(std::chrono::seconds(5));
    client.set_read_timeout(std::chrono::seconds(10));
    return client.Get(target);
}

httplib::Result ScoreServerTest::Submit(const std::string& encoded) {
    return Get("/cgi/version.pl?hs&prg=Coopward&inf=" + encoded);
}

void ScoreServerTest::AdvanceClocks(std::chrono::seconds by) {
    // Both clocks move together, so expiry and received times stay in step.
    SteadySeconds += by.count();
    WallSeconds += by.count();
}
