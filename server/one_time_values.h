// The one-time values the version check hands out, kept in memory for a single server: each
// lets exactly one submission through within ten minutes of being given. Every address has a
// quota of live values of its own, so that a flood of version checks from one client forgets
// only that client's values, never another player's.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <list>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

class TOneTimeValues {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration Lifetime = std::chrono::minutes(10);
    static constexpr size_t Length = 16;

    // perAddress: live values one address may hold. capacity: values kept in all, so that a flood
    // from many addresses cannot fill memory; past it the oldest are forgotten.
    explicit TOneTimeValues(size_t perAddress = 16, size_t capacity = size_t{1} << 18);

    // A fresh value of letters and digits for a client at address, remembered from now on.
    std::string Issue(const std::string& address, Clock::time_point now);
    // True once for a value given out within its lifetime; the value is then used up.
    bool Redeem(std::string_view value, Clock::time_point now);
    // Values live now, for the tests.
    size_t LiveCount();

private:
    struct TIssued {
        std::string Value;
        std::string Address;
        Clock::time_point At;
    };
    using TIssueOrder = std::list<TIssued>;

    void Forget(Clock::time_point now);
    void Remove(TIssueOrder::iterator issued);
    void TidyAddress(const std::string& address);

    const size_t PerAddress;
    const size_t Capacity;
    std::mutex Lock;
    std::random_device Random;
    TIssueOrder IssueOrder;                                       // the live values, oldest first
    std::unordered_map<std::string, TIssueOrder::iterator> Live;  // by value
    // Each address's values, oldest first; used ones may stand behind a live one, never in front.
    std::unordered_map<std::string, std::deque<std::string>> ByAddress;
};
