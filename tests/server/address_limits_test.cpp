// What one client may take: its key, its connections and its requests per second.
#include "server/address_limits.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// IPv4 is kept as is; an IPv4-mapped IPv6 address is reduced to its IPv4 form. Other IPv6
// addresses become their /64 prefix, and text that does not parse is kept verbatim.
TEST(AddressLimits, ClientsAreAddressesAndIPv6Slash64s) {
    const std::pair<const char*, const char*> cases[] = {
        {"127.203.113.9", "127.203.113.9"},
        {"::ffff:127.203.113.9", "127.203.113.9"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff::1", "2001:db8:1:2::/64"},
        {"::1", "::/64"},
        {"not an address", "not an address"},
    };
    for (const auto& [address, key] : cases) EXPECT_EQ(ClientKey(address), key) << address;
}

TEST(AddressLimits, ConnectionsAreCappedPerClientAndInAll) {
    // With a total of 5 and 2 per client: a, a, b and proxy twice fill all five, and a's third is
    // refused.
    TConnectionCounts counts(5, 2);
    EXPECT_TRUE(counts.Open("a", false));
    EXPECT_TRUE(counts.Open("a", false));
    EXPECT_FALSE(counts.Open("a", false));
    EXPECT_TRUE(counts.Open("b", false));
    EXPECT_TRUE(counts.Open("proxy", true));
    EXPECT_TRUE(counts.Open("proxy", true));  // a trusted proxy only counts toward all
    EXPECT_FALSE(counts.Open("c", false));    // all five taken
    counts.Close("a", false);
    // Closing one of a's connections frees a slot in both counts, leaving 4 open, so a may open
    // again.
    EXPECT_EQ(counts.Open(), 4u);
    EXPECT_TRUE(counts.Open("a", false));
}

TEST(AddressLimits, ABurstIsAllowedThenTheRateWithRetryAfter) {
    TRateLimits limits(5, 1);  // bursts of 20 version checks and 10 submissions
    const auto start = TRateLimits::Clock::now();
    int retryAfter = 0;
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(limits.Take("a", TLimitedRequest::VersionCheck, start, retryAfter)) << i;
    // The 21st check at the same instant is refused and the caller is told to retry after 1
    // second.
    EXPECT_FALSE(limits.Take("a", TLimitedRequest::VersionCheck, start, retryAfter));
    EXPECT_EQ(retryAfter, 1);
    EXPECT_TRUE(limits.Take("b", TLimitedRequest::VersionCheck, start, retryAfter));  // another client
    EXPECT_TRUE(limits.Take("a", TLimitedRequest::Submission, start, retryAfter));    // another request
    // At 5 per second, 200 ms refills exactly one version check.
    EXPECT_TRUE(limits.Take("a", TLimitedRequest::VersionCheck, start + 200ms, retryAfter));  // refilled one
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(limits.Take("a", TLimitedRequest::Submission, start, retryAfter));
    EXPECT_FALSE(limits.Take("a", TLimitedRequest::Submission, start, retryAfter));
    // Zero rates turn limiting off: a thousand requests at one instant all pass.
    TRateLimits none(0, 0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(none.Take("a", TLimitedRequest::Submission, start, retryAfter));
}
