// Reading the score server's options: each takes one value, numbers in range or refused.
#include "server/server_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Parses the whole of text as a T and stores it only when it lies in [least, most]; on failure
// value keeps what it had. "8080x" fails because not every character was read, and for doubles the
// negated range test also rejects NaN.
template <class T>
bool Number(std::string_view text, T& value, T least, T most) {
    T read{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || end != text.data() + text.size() || !(read >= least && read <= most))
        return false;
    value = read;
    return true;
}

// Takes seconds as a decimal number from 0.001 to 3600 and rounds to whole milliseconds: "1.5"
// gives 1500 ms, and "0.0004" is refused.
bool Seconds(std::string_view text, std::chrono::milliseconds& value) {
    double seconds = 0;
    if (!Number(text, seconds, 0.001, 3600.0)) return false;
    value = std::chrono::milliseconds(std::llround(seconds * 1000));
    return true;
}

}  // namespace

// Reads arguments from argv[1], each option followed by its value. A repeated option overwrites
// the earlier one, except --trust-proxy, which adds one entry each time. Options read before a
// failure stay in options when false is returned.
bool ParseServerOptions(int argc, const char* const* argv, TServerOptions& options, std::string& why) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--verified-only") {
            options.Store.VerifiedOnly = true;
            continue;
        }
        // A last argument with no value after it is reported as missing its value when it starts
        // with "--", and as unknown otherwise.
        if (i + 1 >= argc) {
            why = option.starts_with("--") ? option + " needs a value" : "unknown option " + option;
            return false;
        }
        const std::string_view value = argv[++i];
        bool read = true;
        size_t count = 0;
        if (option == "--port") {
            // Port 0 is allowed and asks for any free port; -1 is the default and means not given.
            read = Number(value, options.Port, 0, 65535);
        } else if (option == "--db") {
            options.Store.Database = value;
            read = !value.empty();
        } else if (option == "--host") {
            options.Host = value;
        } else if (option == "--threads") {
            read = Number(value, options.Http.Threads, 1, 256);
        } else if (option == "--idle-timeout") {
            read = Seconds(value, options.Http.IdleTimeout);
        } else if (option == "--header-timeout") {
            read = Seconds(value, options.Http.HeaderTimeout);
        } else if (option == "--max-connections") {
            read = Number(value, options.Http.MaxConnections, size_t{1}, size_t{1} << 24);
        } else if (option == "--max-per-address") {
            read = Number(value, options.Http.MaxPerClient, size_t{1}, size_t{1} << 24);
        } else if (option == "--version-rate") {
            read = Number(value, options.VersionChecksPerSecond, 0.0, 1e9);
        } else if (option == "--submit-rate") {
            read = Number(value, options.SubmissionsPerSecond, 0.0, 1e9);
        } else if (option == "--values-per-address") {
            // count is stored into ValuesPerAddress even when the read fails; the function then
            // returns false below.
            read = Number(value, count, size_t{1}, size_t{1} << 16);
            options.Store.ValuesPerAddress = count;
        } else if (option == "--verifier") {
            options.Verify.Verifier = value;
            read = !value.empty();
        } else if (option == "--verify-workers") {
            read = Number(value, options.Verify.Workers, 0, 64);
        } else if (option == "--verify-memory") {
            uint64_t mebibytes = 0;
            // The limit is given in MiB and shifted to bytes: 512 gives 512 << 20 = 536870912. The
            // largest, 1 << 20 MiB, gives 2^40 bytes, well inside uint64_t.
            read = Number(value, mebibytes, uint64_t{0}, uint64_t{1} << 20);
            options.Verify.Limits.AddressSpaceBytes = mebibytes << 20;
        } else if (option == "--verify-timeout") {
            read = Seconds(value, options.Verify.Limits.WallTime);
        } else if (option == "--trust-proxy") {
            options.Http.TrustedProxies.emplace(value);
        } else {
            why = "unknown option " + option;
            return false;
        }
        if (!read) {
            why = option + " cannot be " + std::string(value);
            return false;
        }
    }
    // Port is still -1 only when --port never came. An empty --db is refused above, so an empty
    // Database here means --db was not given.
    if (options.Port < 0 || options.Store.Database.empty()) {
        why = "--port and --db are needed";
        return false;
    }
    // A claim outlives the longest run, so that a job is claimed again only when its worker died.
    const int64_t longestRun =
        std::chrono::duration_cast<std::chrono::seconds>(options.Verify.Limits.WallTime).count() + 60;
    // The verify timeout, truncated to whole seconds, plus 60: with --verify-timeout 600 a claim
    // lasts max(300, 660) = 660 seconds. It never drops below what ClaimTimeoutSeconds already
    // held.
    options.Store.ClaimTimeoutSeconds = std::max(options.Store.ClaimTimeoutSeconds, longestRun);
    return true;
}
