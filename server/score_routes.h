// What the score server answers at "/cgi/version.pl": the version check, a submission, and the
// page of the best scores; anything else is not found. Free of any network library: the HTTP
// layer hands in the request's target and the client's address, and gets one answer back.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/address_limits.h"
#include "server/score_store.h"

// The fields of a query ("a=1&b&c=%41"), decoded, in their order; '+' stands for a space.
using TQuery = std::vector<std::pair<std::string, std::string>>;
TQuery ParseQuery(std::string_view query);
// The first field of that name, if there is one.
std::optional<std::string> QueryField(const TQuery& query, std::string_view name);

struct TAnswer {
    int Status = 200;
    const char* ContentType = "text/plain";
    std::shared_ptr<const std::string> Body;
    int RetryAfter = 0;      // seconds; 0 sends no Retry-After
    std::string Attachment;  // a file name: the body is a download under that name
};

// The clock a score is stamped with; tests put their own in.
using TWallClock = std::function<int64_t()>;
int64_t SecondsSince1970();

class TScoreRoutes {
public:
    static constexpr size_t MaxEncodedLength = 512;       // a longer "inf" is refused unread
    static constexpr size_t MaxNameLength = 10;           // the game's names and texts are no longer
    static constexpr size_t MaxRecordingBytes = 4 << 20;  // a larger upload is refused unread
    static constexpr std::string_view RecordingPath = "/cgi/recording";

    using TReply = std::function<void(TAnswer)>;

    // log, when given, gets one line for each refused submission.
    TScoreRoutes(TScoreStore& store, TRateLimits& limits, TWallClock wallClock = SecondsSince1970,
                 std::ostream* log = nullptr);

    // Answers a GET of target from client (its ClientKey) through reply, exactly once: at once,
    // or from the store's thread once a score is written.
    void Handle(std::string_view target, const std::string& client, TReply reply);
    // Whether client may upload now, asked once an upload's header has come and before its body
    // is read; false with the seconds to wait.
    bool AdmitUpload(const std::string& client, int& retryAfter);
    // Answers a POST of body to target: a recording uploaded with its score's one-time value.
    void HandlePost(std::string_view target, const std::string& client, std::string body, TReply reply);

private:
    void VersionCheck(const std::string& client, TReply& reply);
    void Submission(const TQuery& query, const std::string& client, TReply& reply);
    void Download(const TQuery& query, const std::string& client, TReply& reply);
    void Refuse(TReply& reply, int status, const std::string& why, int retryAfter = 0);

    TScoreStore& Store;
    TRateLimits& Limits;
    const TWallClock WallClock;
    std::ostream* Log;
    std::mutex LogLock;
};
