// Reading the score server's options.
#include "server/server_options.h"

#include <charconv>
#include <string_view>

bool ParseServerOptions(int argc, const char* const* argv, TServerOptions& options, std::string& why) {
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (option != "--port" && option != "--db" && option != "--host") {
            why = "unknown option " + std::string(option);
            return false;
        }
        if (i + 1 >= argc) {
            why = std::string(option) + " needs a value";
            return false;
        }
        std::string_view value = argv[++i];
        if (option == "--port") {
            int port = -1;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (error != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
                why = "--port needs a number from 0 to 65535";
                return false;
            }
            options.Port = port;
        } else if (option == "--db") {
            options.DatabasePath = value;
        } else {
            options.Host = value;
        }
    }
    if (options.Port < 0 || options.DatabasePath.empty()) {
        why = "--port and --db are needed";
        return false;
    }
    return true;
}
