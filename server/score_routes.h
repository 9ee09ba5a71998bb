// What the score server answers at "/cgi/version.pl": the version check, a submission, and the
// page of the best scores; anything else is not found.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "server/one_time_values.h"
#include "server/score_store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

// The two clocks the server reads: one for the one-time values' lifetime, one for the time a
// score is stamped with. Tests put their own in.
struct TServerClocks {
    std::function<TOneTimeValues::Clock::time_point()> Steady = TOneTimeValues::Clock::now;
    std::function<int64_t()> SecondsSince1970 = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
};

class TScoreRoutes {
public:
    static constexpr size_t MaxEncodedLength = 512;  // a longer "inf" is refused unread
    static constexpr size_t MaxNameLength = 10;      // the game's names and texts are no longer
    static constexpr int PageLength = 100;           // scores on the page

    // log, when given, gets one line for each refused submission.
    explicit TScoreRoutes(TScoreStore& store, TServerClocks clocks = {}, std::ostream* log = nullptr);

    // Serves GET "/cgi/version.pl" on server; other paths stay not found.
    void Mount(httplib::Server& server);
    void Handle(const httplib::Request& request, httplib::Response& response);

private:
    void VersionCheck(httplib::Response& response);
    void Submission(const httplib::Request& request, httplib::Response& response);
    void Table(httplib::Response& response);
    void Refuse(httplib::Response& response, int status, const std::string& why);

    TScoreStore& Store;
    TServerClocks Clocks;
    std::ostream* Log;
    TOneTimeValues Values;
};
