// A score server in the test's own process on a free local port, with a database of its own and
// clocks the test moves.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "local_http_server.h"
#include "server/score_routes.h"
#include "server/score_store.h"

class ScoreServerTest : public ::testing::Test {
protected:
    static constexpr int64_t StartSeconds = 1700000000;

    void SetUp() override;
    void TearDown() override;

    // A one-time value from the version check.
    std::string IssueValue();
    httplib::Result Get(const std::string& target);
    httplib::Result Submit(const std::string& encoded);
    void AdvanceClocks(std::chrono::seconds by);

    std::filesystem::path DatabasePath;
    std::unique_ptr<TScoreStore> Store;
    std::unique_ptr<TScoreRoutes> Routes;
    TLocalHttpServer Server;
    std::atomic<int64_t> SteadySeconds{1000};
    std::atomic<int64_t> WallSeconds{StartSeconds};
};
