// The in-process score server for the tests.
#include "score_server_fixture.h"

#include <random>

#include "online/score_codec.h"

void ScoreServerTest::SetUp() {
    DatabasePath = std::filesystem::temp_directory_path() /
                   ("coopward-scores-test-" + std::to_string(std::random_device{}()) + ".db");
    Store = std::make_unique<TScoreStore>(DatabasePath.string());
    TServerClocks clocks;
    clocks.Steady = [this] {
        return TOneTimeValues::Clock::time_point(std::chrono::seconds(SteadySeconds.load()));
    };
    clocks.SecondsSince1970 = [this] { return WallSeconds.load(); };
    Routes = std::make_unique<TScoreRoutes>(*Store, clocks);
    Routes->Mount(Server.Server());
    Server.Start();
}

void ScoreServerTest::TearDown() {
    Server.Stop();
    Routes.reset();
    Store.reset();
    std::filesystem::remove(DatabasePath);
}

std::string ScoreServerTest::IssueValue() {
    httplib::Result result = Get("/cgi/version.pl?version&prg=Coopward");
    EXPECT_TRUE(result && result->status == 200);
    return result ? ServerValue(result->body) : std::string();
}

httplib::Result ScoreServerTest::Get(const std::string& target) {
    httplib::Client client(Server.Base());
    client.set_connection_timeout(std::chrono::seconds(5));
    client.set_read_timeout(std::chrono::seconds(5));
    return client.Get(target);
}

httplib::Result ScoreServerTest::Submit(const std::string& encoded) {
    return Get("/cgi/version.pl?hs&prg=Coopward&inf=" + encoded);
}

void ScoreServerTest::AdvanceClocks(std::chrono::seconds by) {
    SteadySeconds += by.count();
    WallSeconds += by.count();
}
