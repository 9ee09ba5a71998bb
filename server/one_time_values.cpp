// One-time values from the system's random source. A live value stands in the issue order of
// all (a list, so that a value used or dropped leaves it at once) and in its address's own order.
#include "server/one_time_values.h"

namespace {

constexpr std::string_view Characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

TOneTimeValues::TOneTimeValues(size_t perAddress, size_t capacity)
    : PerAddress(perAddress == 0 ? 1 : perAddress), Capacity(capacity == 0 ? 1 : capacity) {}

std::string TOneTimeValues::Issue(const std::string& address, Clock::time_point now) {
    std::lock_guard<std::mutex> guard(Lock);
    Forget(now);
    std::uniform_int_distribution<size_t> pick(0, Characters.size() - 1);
    std::string value;
    do {
        value.clear();
        for (size_t i = 0; i < Length; ++i) value += Characters[pick(Random)];
    } while (Live.contains(value));

    // The address's own oldest go first (some of them used already); past the capacity of all,
    // the oldest of all.
    for (auto own = ByAddress.find(address); own != ByAddress.end() && own->second.size() >= PerAddress;
         own = ByAddress.find(address)) {
        const std::string oldest = std::move(own->second.front());
        own->second.pop_front();
        auto live = Live.find(oldest);
        if (live != Live.end() && live->second->Address == address) Remove(live->second);
    }
    while (Live.size() >= Capacity) Remove(IssueOrder.begin());
    IssueOrder.push_back({value, address, now});
    Live.emplace(value, std::prev(IssueOrder.end()));
    ByAddress[address].push_back(value);
    return value;
}

bool TOneTimeValues::Redeem(std::string_view value, Clock::time_point now) {
    std::lock_guard<std::mutex> guard(Lock);
    Forget(now);
    auto live = Live.find(std::string(value));
    if (live == Live.end()) return false;
    Remove(live->second);
    return true;
}

size_t TOneTimeValues::LiveCount() {
    std::lock_guard<std::mutex> guard(Lock);
    return Live.size();
}

void TOneTimeValues::Forget(Clock::time_point now) {
    while (!IssueOrder.empty() && now - IssueOrder.front().At >= Lifetime) Remove(IssueOrder.begin());
}

void TOneTimeValues::Remove(TIssueOrder::iterator issued) {
    const std::string address = issued->Address;
    Live.erase(issued->Value);
    IssueOrder.erase(issued);
    TidyAddress(address);
}

// Drops the used values in front of an address's order, and the address once none is live.
void TOneTimeValues::TidyAddress(const std::string& address) {
    auto own = ByAddress.find(address);
    if (own == ByAddress.end()) return;
    std::deque<std::string>& values = own->second;
    while (!values.empty()) {
        auto live = Live.find(values.front());
        if (live != Live.end() && live->second->Address == address) break;
        values.pop_front();
    }
    if (values.empty()) ByAddress.erase(own);
}
