// The score server's addresses on any queries a client can send, without sockets: each line
// of the input is one query string. A line "text:..." is a submission text instead, sent encoded
// as the game sends it, with "$VALUE" standing for the one-time value the server gave last, so
// that damaged and forged texts get as far as the store. A line "upload:..." posts the rest as a
// recording with that value, and "get:..." asks for a recording by the rest as its query. The
// page of the best scores ends every input. The store here keeps its rows in memory and answers at once, as
// the real one does for the values; the rows, the values and the page are the server's own.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "online/score_codec.h"
#include "server/one_time_values.h"
#include "server/score_routes.h"
#include "server/score_store.h"
#include "server/table_page.h"

namespace {

constexpr size_t MostQueries = 16;

class TMemoryStore final : public TScoreStore {
public:
    void Issue(const std::string& address, IssueDone done) override {
        done(TStoreOutcome::Done, Values.Issue(address, Now));
    }
    void Add(TScoreToAdd score, AddDone done) override {
        if (!Values.Redeem(score.ServerValue, Now)) return done(TStoreOutcome::ValueRefused);
        Rows.push_back({static_cast<int64_t>(Rows.size() + 1), score.Name, score.Score, score.AddText,
                        score.ReceivedAt});
        Tickets[score.ServerValue] = static_cast<int64_t>(Rows.size());
        done(TStoreOutcome::Done);
    }
    void AddRecording(TRecordingToAdd recording, UploadDone done) override {
        const auto ticket = Tickets.find(recording.Ticket);
        if (ticket == Tickets.end()) return done(TUploadOutcome::Unknown);
        Recordings[ticket->second] = std::make_shared<const std::string>(std::move(recording.Bytes));
        Tickets.erase(ticket);
        done(TUploadOutcome::Stored);
    }
    void FetchRecording(int64_t scoreId, FetchDone done) override {
        const auto kept = Recordings.find(scoreId);
        done(TStoreOutcome::Done, kept == Recordings.end() ? nullptr : kept->second);
    }
    std::unique_ptr<TVerifyQueue> OpenVerifyQueue() override { return nullptr; }
    std::shared_ptr<const std::string> Page() const override {
        return std::make_shared<const std::string>(TablePage(Best(PageLength)));
    }
    std::vector<TStoredScore> Best(int limit) override { return std::as_const(*this).Best(limit); }

private:
    std::vector<TStoredScore> Best(int limit) const {
        std::vector<TStoredScore> best = Rows;
        std::stable_sort(best.begin(), best.end(),
                         [](const auto& a, const auto& b) { return a.Score > b.Score; });
        if (best.size() > static_cast<size_t>(limit)) best.resize(static_cast<size_t>(limit));
        return best;
    }

    const TOneTimeValues::Clock::time_point Now{std::chrono::seconds(1000)};
    TOneTimeValues Values;
    std::vector<TStoredScore> Rows;
    std::map<std::string, int64_t> Tickets;  // a stored score's value, until its recording came
    std::map<int64_t, std::shared_ptr<const std::string>> Recordings;
};

bool Succeeded(const TAnswer& answer) { return answer.Status == 200; }

// Asks target with a GET, or a POST of body when there is one; every answer comes exactly once,
// with a body and a status the server is known to give.
TAnswer Ask(TScoreRoutes& routes, const std::string& target, const std::string* body = nullptr) {
    TAnswer answer;
    int answers = 0;
    auto reply = [&](TAnswer given) {
        answer = std::move(given);
        ++answers;
    };
    if (body)
        routes.HandlePost(target, "127.192.2.1", *body, reply);
    else
        routes.Handle(target, "127.192.2.1", reply);
    FUZZ_CHECK(answers == 1, "a request was answered " + std::to_string(answers) + " times: " + target);
    FUZZ_CHECK(answer.Body != nullptr, "an answer without a body to " + target);
    const int status = answer.Status;
    FUZZ_CHECK(
        status == 200 || status == 400 || status == 404 || status == 409 || status == 413 || status == 414,
        "an unexpected answer " + std::to_string(status) + " to " + target);
    return answer;
}

TAnswer Query(TScoreRoutes& routes, const std::string& query) {
    return Ask(routes, "/cgi/version.pl?" + query);
}

// Every sequence a well-formed UTF-8 encoder writes, and nothing else.
bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        if (length == 0 || i + length > text.size()) return false;
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; k++) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr uint32_t Least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < Least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string Replaced(std::string text, std::string_view what, std::string_view with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryStore store;
    TRateLimits limits(0, 0);
    TScoreRoutes routes(store, limits, [] { return int64_t{1700000000}; });

    std::string value;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (size_t count = 0; !rest.empty() && count < MostQueries; count++) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);

        if (line.starts_with("text:")) {
            const std::string text = Replaced(std::string(line.substr(5)), "$VALUE", value);
            Query(routes, "hs&prg=Coopward&inf=" + EncodeSubmission(text));
            continue;
        }
        if (line.starts_with("upload:")) {
            const std::string recording(line.substr(7));
            Ask(routes, "/cgi/recording?v=" + value, &recording);
            continue;
        }
        if (line.starts_with("get:")) {
            const TAnswer kept = Ask(routes, "/cgi/recording?" + std::string(line.substr(4)));
            FUZZ_CHECK(!Succeeded(kept) || std::string_view(kept.ContentType) == "application/octet-stream",
                       "a recording was answered as " + std::string(kept.ContentType));
            continue;
        }
        const TAnswer response = Query(routes, std::string(line));
        if (!Succeeded(response) || !response.Body->starts_with("OK|")) continue;
        const std::string given = ServerValue(*response.Body);
        if (!given.empty()) value = given;
    }
    const TAnswer page = Query(routes, "prg=Coopward&show&type=0");
    FUZZ_CHECK(Succeeded(page) && page.Body->starts_with("<!DOCTYPE html>"),
               "the page of the best scores is missing");
    FUZZ_CHECK(IsUtf8(*page.Body), "the page of the best scores is not UTF-8");
    return 0;
}
