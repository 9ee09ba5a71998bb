// The score server in the test's own process: its HTTP side on a free local port, its SQLite
// store in a file of its own, and clocks the test moves.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "server/address_limits.h"
#include "server/http_server.h"
#include "server/score_routes.h"
#include "server/score_store.h"

// Stores a row as a submission would, through a value of its own, and waits for the outcome.
TStoreOutcome AddNow(TScoreStore& store, std::string name, int32_t score, std::string addText,
                     int64_t receivedAt, const std::string& address = "127.192.2.1");
// A fresh SQLite file's name in the temporary folder.
std::filesystem::path TemporaryDatabase();

class ScoreServerTest : public ::testing::Test {
protected:
    static constexpr int64_t StartSeconds = 1700000000;

    void SetUp() override;
    void TearDown() override;

    // Starts the server; tests that need other settings call it themselves before anything else.
    void Start(THttpSettings http = {}, double versionRate = 0, double submitRate = 0);
    // A one-time value from the version check.
    std::string IssueValue();
    httplib::Result Get(const std::string& target);
    httplib::Result Submit(const std::string& encoded);
    void AdvanceClocks(std::chrono::seconds by);
    size_t Stored() { return Store->Best(1000000).size(); }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(Port); }

    std::filesystem::path DatabasePath;
    std::unique_ptr<TScoreStore> Store;
    std::unique_ptr<TRateLimits> Limits;
    std::unique_ptr<TScoreRoutes> Routes;
    std::unique_ptr<THttpServer> Server;
    std::thread Serving;
    uint16_t Port = 0;
    std::atomic<int64_t> SteadySeconds{1000};
    std::atomic<int64_t> WallSeconds{StartSeconds};
};
