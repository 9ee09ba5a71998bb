// The score server's command line: --port PORT --db FILE [--host HOST].
#pragma once

#include <string>

struct TServerOptions {
    std::string Host = "127.0.0.1";
    int Port = -1;  // 0 asks for any free port
    std::string DatabasePath;
};

// False, with the reason in why, when an option is unknown, lacks its value or is out of range,
// or --port or --db is missing.
bool ParseServerOptions(int argc, const char* const* argv, TServerOptions& options, std::string& why);

inline constexpr const char* ServerUsage = "usage: coopward-scores --port PORT --db FILE [--host HOST]";
