// The score server's one address on any queries a client can send, without sockets: each line
// of the input is one query string. A line "text:..." is a submission text instead, sent encoded
// as the game sends it, with "$VALUE" standing for the one-time value the server gave last, so
// that damaged and forged texts get as far as the database. The page of the best scores ends
// every input.
#include <httplib.h>

#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "online/score_codec.h"
#include "server/score_routes.h"
#include "server/score_store.h"

namespace {

constexpr size_t MostQueries = 16;

// A handler that sets no status leaves the server to answer 200.
bool Succeeded(const httplib::Response& response) { return response.status == -1 || response.status == 200; }

httplib::Response Ask(TScoreRoutes& routes, const std::string& query) {
    httplib::Request request;
    request.method = "GET";
    request.path = "/cgi/version.pl";
    httplib::detail::parse_query_text(query, request.params);
    httplib::Response response;
    routes.Handle(request, response);
    FUZZ_CHECK(Succeeded(response) || response.status == 400 || response.status == 404 ||
                   response.status == 414 || response.status == 500,
               "an unexpected answer " + std::to_string(response.status) + " to " + query);
    return response;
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
    TScoreStore store(":memory:");
    TServerClocks clocks;
    clocks.Steady = [] { return TOneTimeValues::Clock::time_point(std::chrono::seconds(1000)); };
    clocks.SecondsSince1970 = [] { return int64_t{1700000000}; };
    TScoreRoutes routes(store, clocks);

    std::string value;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (size_t count = 0; !rest.empty() && count < MostQueries; count++) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);

        if (line.starts_with("text:")) {
            const std::string text = Replaced(std::string(line.substr(5)), "$VALUE", value);
            Ask(routes, "hs&prg=Coopward&inf=" + EncodeSubmission(text));
            continue;
        }
        const httplib::Response response = Ask(routes, std::string(line));
        if (!Succeeded(response) || !response.body.starts_with("OK|")) continue;
        const std::string given = ServerValue(response.body);
        if (!given.empty()) value = given;
    }
    const httplib::Response page = Ask(routes, "prg=Coopward&show&type=0");
    FUZZ_CHECK(Succeeded(page) && page.body.starts_with("<!DOCTYPE html>"),
               "the page of the best scores is missing");
    FUZZ_CHECK(IsUtf8(page.body), "the page of the best scores is not UTF-8");
    return 0;
}
