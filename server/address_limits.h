// What one client may take from the server: connections at once, and version checks and
// submissions per second (a token bucket each, so that a burst is allowed and a flood is not).
// A client is its IPv4 address, or its IPv6 /64: one household gets a whole /64.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

// The key the limits count a client under: the address itself, or its /64 for IPv6 (an IPv4
// address written as IPv6 is the IPv4 address). An address that does not read is kept as given.
std::string ClientKey(std::string_view address);

class TConnectionCounts {
public:
    TConnectionCounts(size_t total, size_t perClient) : Total(total), PerClient(perClient) {}

    // Counts a new connection from client; false, counting nothing, when it would pass a cap.
    // exempt: a trusted proxy, held only to the total.
    bool Open(const std::string& client, bool exempt);
    void Close(const std::string& client, bool exempt);
    size_t Open() const;

private:
    const size_t Total;
    const size_t PerClient;
    mutable std::mutex Lock;
    size_t All = 0;
    std::unordered_map<std::string, size_t> ByClient;
};

enum class TLimitedRequest : uint8_t { VersionCheck, Submission };

class TRateLimits {
public:
    using Clock = std::chrono::steady_clock;

    // Requests per second for each client; 0 is no limit. A client may save up a burst of
    // 4 version checks or 10 submissions for every one a second allows.
    TRateLimits(double versionChecksPerSecond, double submissionsPerSecond);

    // True when client may make the request now; otherwise false, with the whole seconds to
    // wait in retryAfter.
    bool Take(const std::string& client, TLimitedRequest request, Clock::time_point now, int& retryAfter);

private:
    struct TBucket {
        double Tokens = 0;
        Clock::time_point Filled;
    };
    void ForgetFullBuckets(Clock::time_point now);

    const double Rate[2];
    const double Burst[2];
    std::mutex Lock;
    std::unordered_map<std::string, TBucket> Buckets[2];
    Clock::time_point LastSweep;
};
