// The one-time values the version check hands out: each lets exactly one submission through,
// within ten minutes of being given.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

class TOneTimeValues {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration Lifetime = std::chrono::minutes(10);
    // Past this many the oldest are forgotten, so a flood of version checks cannot fill memory.
    static constexpr size_t Capacity = 4096;
    static constexpr size_t Length = 16;

    // A fresh value of letters and digits, remembered from now on.
    std::string Issue(Clock::time_point now);
    // True once for a value given out within its lifetime; the value is then used up.
    bool Redeem(std::string_view value, Clock::time_point now);

private:
    void Forget(Clock::time_point now);

    std::mutex Lock;
    std::random_device Random;
    std::unordered_map<std::string, Clock::time_point> Live;
    std::deque<std::pair<std::string, Clock::time_point>> IssueOrder;
};
