// The score server's command line (server/README.md lists every option).
#pragma once

#include <string>

#include "server/http_server.h"
#include "server/score_store.h"
#include "server/verify_pool.h"

struct TServerOptions {
    std::string Host = "127.0.0.1";
    int Port = -1;  // 0 asks for any free port
    TStoreSettings Store;
    THttpSettings Http;
    double VersionChecksPerSecond = 5;
    double SubmissionsPerSecond = 1;
    TVerifySettings Verify;  // an empty Verifier: the one beside the program
};

// Options that take no value: --verified-only. False, with the reason in why, when an option is unknown,
// lacks its value or is out of range, or --port or --db is missing.
bool ParseServerOptions(int argc, const char* const* argv, TServerOptions& options, std::string& why);

inline constexpr const char* ServerUsage =
    "usage: coopward-scores --port PORT --db FILE|postgresql://... [--host HOST] [--threads N]\n"
    "       [--idle-timeout S] [--header-timeout S] [--max-connections N] [--max-per-address N]\n"
    "       [--version-rate R] [--submit-rate R] [--values-per-address N] [--trust-proxy ADDR]...\n"
    "       [--verifier PATH] [--verify-workers N] [--verify-timeout S] [--verify-memory MIB] "
    "[--verified-only]";
