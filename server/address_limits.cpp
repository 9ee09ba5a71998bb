// Connection counts and token buckets per client, each under its own lock.
#include "server/address_limits.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstring>

std::string ClientKey(std::string_view address) {
    std::string text(address);
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return text;
    static constexpr unsigned char MappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    char written[INET6_ADDRSTRLEN] = {};
    if (std::memcmp(v6.s6_addr, MappedPrefix, sizeof MappedPrefix) == 0) {
        inet_ntop(AF_INET, v6.s6_addr + 12, written, sizeof written);
        return written;
    }
    // Zeroing the low 64 bits leaves the prefix: 2001:db8:1:2:3:4:5:6 becomes "2001:db8:1:2::/64".
    std::memset(v6.s6_addr + 8, 0, 8);
    inet_ntop(AF_INET6, &v6, written, sizeof written);
    return std::string(written) + "/64";
}

bool TConnectionCounts::Open(const std::string& client, bool exempt) {
    std::lock_guard<std::mutex> guard(Lock);
    // The total is checked first and holds for exempt clients as well.
    if (All >= Total) return false;
    if (!exempt) {
        size_t& mine = ByClient[client];
        if (mine >= PerClient) return false;
        ++mine;
    }
    ++All;
    return true;
}

void TConnectionCounts::Close(const std::string& client, bool exempt) {
    std::lock_guard<std::mutex> guard(Lock);
    // Each Close must match one successful Open with the same client and exempt flag, or the
    // counts drift.
    --All;
    if (exempt) return;
    auto mine = ByClient.find(client);
    // Entries are erased at zero, so the map holds only clients with connections open.
    if (mine != ByClient.end() && --mine->second == 0) ByClient.erase(mine);
}

size_t TConnectionCounts::Open() const {
    std::lock_guard<std::mutex> guard(Lock);
    return All;
}

TRateLimits::TRateLimits(double versionChecksPerSecond, double submissionsPerSecond)
    : Rate{versionChecksPerSecond, submissionsPerSecond},
      Burst{std::max(1.0, 4 * versionChecksPerSecond), std::max(1.0, 10 * submissionsPerSecond)} {}

bool TRateLimits::Take(const std::string& client, TLimitedRequest request, Clock::time_point now,
                       int& retryAfter) {
    const auto kind = static_cast<size_t>(request);
    // A rate of 0 or less means no limit, decided before the lock is taken.
    if (Rate[kind] <= 0) return true;
    std::lock_guard<std::mutex> guard(Lock);
    ForgetFullBuckets(now);
    auto [entry, added] = Buckets[kind].try_emplace(client);
    TBucket& bucket = entry->second;
    if (added) {
        // A new client starts with a full bucket, so its first burst passes.
        bucket.Tokens = Burst[kind];
    } else {
        const double seconds = std::chrono::duration<double>(now - bucket.Filled).count();
        // The refill is the elapsed time times the rate, capped at the burst; the max with 0
        // ignores a now earlier than Filled.
        bucket.Tokens = std::min(Burst[kind], bucket.Tokens + std::max(0.0, seconds) * Rate[kind]);
    }
    bucket.Filled = now;
    if (bucket.Tokens >= 1) {
        bucket.Tokens -= 1;
        return true;
    }
    // The wait until one whole token: with 0.25 tokens at 0.5 per second, ceil(0.75 / 0.5) = 2
    // seconds.
    retryAfter = std::max(1, static_cast<int>(std::ceil((1 - bucket.Tokens) / Rate[kind])));
    return false;
}

// Once a minute, drops the buckets that have refilled: a client that came back would find its
// bucket full anyway, and the map stays as small as the clients of the last minute.
void TRateLimits::ForgetFullBuckets(Clock::time_point now) {
    // LastSweep starts at the clock's epoch, so the first call sweeps.
    if (now - LastSweep < std::chrono::minutes(1)) return;
    LastSweep = now;
    for (size_t kind = 0; kind < 2; ++kind) {
        std::erase_if(Buckets[kind], [&](const auto& entry) {
            const double seconds = std::chrono::duration<double>(now - entry.second.Filled).count();
            return entry.second.Tokens + seconds * Rate[kind] >= Burst[kind];
        });
    }
}
