// One-time values from the system's random source, kept in the order they were given.
#include "server/one_time_values.h"

namespace {

constexpr std::string_view Characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

std::string TOneTimeValues::Issue(Clock::time_point now) {
    std::lock_guard<std::mutex> guard(Lock);
    Forget(now);
    std::uniform_int_distribution<size_t> pick(0, Characters.size() - 1);
    std::string value;
    do {
        value.clear();
        for (size_t i = 0; i < Length; ++i) value += Characters[pick(Random)];
    } while (Live.contains(value));
    while (IssueOrder.size() >= Capacity) {
        auto& [oldest, issued] = IssueOrder.front();
        auto live = Live.find(oldest);
        if (live != Live.end() && live->second == issued) Live.erase(live);
        IssueOrder.pop_front();
    }
    Live.emplace(value, now);
    IssueOrder.emplace_back(value, now);
    return value;
}

bool TOneTimeValues::Redeem(std::string_view value, Clock::time_point now) {
    std::lock_guard<std::mutex> guard(Lock);
    Forget(now);
    auto live = Live.find(std::string(value));
    if (live == Live.end()) return false;
    Live.erase(live);
    return true;
}

// Drops the values whose lifetime has run out; they were given in order, so they are in front.
void TOneTimeValues::Forget(Clock::time_point now) {
    while (!IssueOrder.empty() && now - IssueOrder.front().second >= Lifetime) {
        auto& [value, issued] = IssueOrder.front();
        auto live = Live.find(value);
        if (live != Live.end() && live->second == issued) Live.erase(live);
        IssueOrder.pop_front();
    }
}
