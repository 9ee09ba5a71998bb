// The three queries of "/cgi/version.pl". A submission is stored only when it decodes, reads
// back field by field with the right key, and carries a one-time value given out and not used.
#include "server/score_routes.h"

#include "online/score_codec.h"

namespace {

// The value of one hexadecimal digit in either case, or -1 for any other character. Decoded takes
// -1 as its sign to copy the '%' unchanged.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the query's form encoding in one pass: '+' becomes a space and '%' with two hex digits
// becomes that byte, so "a+b%2C" gives "a b,". A '%' not followed by two hex digits, as in "50%"
// or "%zz", is copied as it stands rather than refused.
std::string Decoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // The two digits make one byte, high digit first: "%41" gives 4*16+1 = 65. The index
            // then skips both digits.
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Wraps a body in a shared pointer to const, the form TAnswer carries, so one body can go out in
// several answers without a copy.
std::shared_ptr<const std::string> Text(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

TAnswer NotFound() {
    // Made on the first call and shared by every not-found answer after it.
    static const auto body = Text("not found\n");
    return {404, "text/plain", body, 0, {}};
}

}  // namespace

// Splits on '&', then on the first '=' of each field, and decodes name and value apart, so an
// encoded '&' or '=' inside them stays text. For example, "a=1&&b&c=%41" gives (a,1), (b,"") and
// (c,A). Order and duplicates are kept.
TQuery ParseQuery(std::string_view query) {
    TQuery fields;
    while (!query.empty()) {
        const size_t end = query.find('&');
        std::string_view field = query.substr(0, end);
        // With no further '&', the rest of the query was the last field and the loop ends.
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        // Empty fields, as from "&&" or a trailing '&', add nothing.
        if (field.empty()) continue;
        const size_t equals = field.find('=');
        fields.emplace_back(Decoded(field.substr(0, equals)), equals == std::string_view::npos
                                                                  ? std::string()
                                                                  : Decoded(field.substr(equals + 1)));
    }
    return fields;
}

// A linear search that returns a copy of the first match, so in "v=1&v=2" the value of v is "1". A
// field without '=' counts as present with an empty value, which is enough for the has_value tests
// in Handle.
std::optional<std::string> QueryField(const TQuery& query, std::string_view name) {
    for (const auto& [key, value] : query) {
        if (key == name) return value;
    }
    return std::nullopt;
}

// Whole seconds since the Unix epoch by the system clock. TScoreRoutes stamps scores and
// recordings with it unless another clock is passed in.
int64_t SecondsSince1970() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TScoreRoutes::TScoreRoutes(TScoreStore& store, TRateLimits& limits, TWallClock wallClock, std::ostream* log)
    : Store(store), Limits(limits), WallClock(std::move(wallClock)), Log(log) {}

// Splits the target at its first '?': the path before it chooses the route, and only the part
// after it is parsed; with no '?' the query is empty. The recording download is chosen before prg
// is checked, so its query needs only id.
void TScoreRoutes::Handle(std::string_view target, const std::string& client, TReply reply) {
    const size_t mark = target.find('?');
    const TQuery query =
        ParseQuery(mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1));
    if (target.substr(0, mark) == RecordingPath) return Download(query, client, reply);
    if (target.substr(0, mark) != "/cgi/version.pl") return reply(NotFound());
    const bool version = QueryField(query, "version").has_value();
    const bool submission = QueryField(query, "hs").has_value();
    const bool table = QueryField(query, "show").has_value();
    // Exactly one of version, hs and show must be present, and prg must equal "Coopward"; a
    // missing prg compares unequal. So "prg=Coopward&version=1" is a version check, while
    // "prg=Coopward&hs=1&show=1", or a query with none of the three, is not found.
    if (QueryField(query, "prg") != "Coopward" || version + submission + table != 1) return reply(NotFound());
    if (version) return VersionCheck(client, reply);
    if (submission) return Submission(query, client, reply);
    // The table is given only for type 0; any other type, or none, is not found.
    if (QueryField(query, "type") != "0") return reply(NotFound());
    // The page comes prebuilt from the store, so this answer never waits on the database.
    reply({200, "text/html; charset=utf-8", Store.Page(), 0, {}});
}

void TScoreRoutes::VersionCheck(const std::string& client, TReply& reply) {
    int retryAfter = 0;
    // The allowance is checked before anything is issued, so a refused client gets no value. This
    // 429 is answered directly and never reaches Refuse's log.
    if (!Limits.Take(client, TLimitedRequest::VersionCheck, TRateLimits::Clock::now(), retryAfter))
        return reply({429, "text/plain", Text("too many version checks from one address\n"), retryAfter, {}});
    // The reply is moved into the callback, which the store may run later on its own thread, after
    // Issue has returned; reply must not be used after this call.
    Store.Issue(client, [reply = std::move(reply)](TStoreOutcome outcome, std::string value) {
        // The game takes the fifth field as the value to send back with its score.
        if (outcome == TStoreOutcome::Done)
            return reply({200, "text/plain", Text("OK|coopward|1|scores|" + value + "|"), 0, {}});
        // Any outcome but Done means no value was given; Retry-After asks the client to wait 5
        // seconds.
        reply({503, "text/plain", Text("the score database is busy\n"), 5, {}});
    });
}

void TScoreRoutes::Submission(const TQuery& query, const std::string& client, TReply& reply) {
    int retryAfter = 0;
    // Draws on the submission allowance, the same one AdmitUpload takes from for each upload.
    if (!Limits.Take(client, TLimitedRequest::Submission, TRateLimits::Clock::now(), retryAfter))
        return Refuse(reply, 429, "too many submissions from one address", retryAfter);
    const std::optional<std::string> encoded = QueryField(query, "inf");
    if (!encoded) return Refuse(reply, 400, "no inf parameter");
    // The limit of 512 bytes applies to the URL-decoded inf, before DecodeSubmission runs, so
    // longer input is never decoded.
    if (encoded->size() > MaxEncodedLength) return Refuse(reply, 414, "inf is too long");
    std::optional<std::string> text = DecodeSubmission(*encoded);
    if (!text) return Refuse(reply, 400, "inf does not decode");
    std::string why;
    std::optional<TSubmission> submission = ParseSubmissionText(*text, why);
    if (!submission) return Refuse(reply, 400, why);
    // Both texts are held to MaxNameLength, 10 bytes in the game's own encoding as sent; nothing
    // is converted here.
    if (submission->Name.size() > MaxNameLength) return Refuse(reply, 400, "the name is too long");
    if (submission->AddText.size() > MaxNameLength)
        return Refuse(reply, 400, "the additional text is too long");
    // The value is checked last, so that a damaged query does not use up the value the game still holds.
    TScoreToAdd score{std::move(submission->Name), submission->Score, std::move(submission->AddText),
                      std::move(submission->ServerValue), WallClock()};
    // The callback captures this because Refuse is a member, so the routes object must outlive
    // every Add still pending on the store's thread. Refuse is thus reached from the store's
    // thread as well as the network threads, which is why its log write is locked.
    Store.Add(std::move(score), [this, reply = std::move(reply)](TStoreOutcome outcome) mutable {
        switch (outcome) {
            case TStoreOutcome::Done: {
                static const auto stored = Text("OK");
                return reply({200, "text/plain", stored, 0, {}});
            }
            case TStoreOutcome::ValueRefused:
                return Refuse(reply, 400, "the one-time value is unknown, used or expired");
            case TStoreOutcome::Busy:
                return Refuse(reply, 503, "the score database is busy; nothing was stored", 5);
            case TStoreOutcome::Failed:
                return Refuse(reply, 500, "the database refused the score; nothing was stored");
        }
    });
}

bool TScoreRoutes::AdmitUpload(const std::string& client, int& retryAfter) {
    // An upload follows each submission: it counts against the same allowance.
    return Limits.Take(client, TLimitedRequest::Submission, TRateLimits::Clock::now(), retryAfter);
}

void TScoreRoutes::HandlePost(std::string_view target, const std::string& client, std::string body,
                              TReply reply) {
    const size_t mark = target.find('?');
    // Only the recording path accepts a POST; any other target is not found and the body is
    // dropped.
    if (target.substr(0, mark) != RecordingPath) return reply(NotFound());
    (void)client;  // its allowance was taken when its header came (AdmitUpload)
    const TQuery query =
        ParseQuery(mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1));
    const std::optional<std::string> ticket = QueryField(query, "v");
    // v carries the one-time value the score was submitted with, which the store keeps as the
    // upload ticket. An empty v is refused here rather than looked up.
    if (!ticket || ticket->empty())
        return Refuse(reply, 400, "an upload needs v, its score's one-time value");
    if (body.empty()) return Refuse(reply, 400, "the upload is empty");
    // MaxRecordingBytes is 4 << 20 = 4194304 bytes; a body of exactly that size is still taken.
    if (body.size() > MaxRecordingBytes) return Refuse(reply, 413, "the recording is too large");
    TRecordingToAdd recording{*ticket, std::move(body), WallClock()};
    Store.AddRecording(
        std::move(recording), [this, reply = std::move(reply)](TUploadOutcome outcome) mutable {
            switch (outcome) {
                case TUploadOutcome::Stored: {
                    static const auto stored = Text("OK");
                    return reply({200, "text/plain", stored, 0, {}});
                }
                case TUploadOutcome::Unknown:
                    return Refuse(reply, 404, "no score waits for a recording with this value");
                case TUploadOutcome::Expired:
                    return Refuse(reply, 409, "the time for this score's recording is over");
                case TUploadOutcome::Busy:
                    return Refuse(reply, 503, "the score database is busy; nothing was stored", 5);
                case TUploadOutcome::Failed:
                    return Refuse(reply, 500, "the database refused the recording; nothing was stored");
            }
        });
}

void TScoreRoutes::Download(const TQuery& query, const std::string& client, TReply& reply) {
    int retryAfter = 0;
    // Downloads draw on the version-check allowance, not the submission one, so fetching
    // recordings does not use up a client's submissions.
    if (!Limits.Take(client, TLimitedRequest::VersionCheck, TRateLimits::Clock::now(), retryAfter))
        return reply({429, "text/plain", Text("too many requests from one address\n"), retryAfter, {}});
    const std::optional<std::string> idText = QueryField(query, "id");
    int64_t id = 0;
    // Only 1 to 18 decimal digits pass, so std::stoll cannot throw: the largest,
    // 999999999999999999, is below the int64_t maximum of about 9.22e18. Signs, spaces and
    // anything else end as not found, not as a bad request.
    if (!idText || idText->empty() || idText->size() > 18 ||
        idText->find_first_not_of("0123456789") != std::string::npos)
        return reply(NotFound());
    id = std::stoll(*idText);
    Store.FetchRecording(
        id, [id, reply = std::move(reply)](TStoreOutcome outcome, std::shared_ptr<const std::string> bytes) {
            if (outcome == TStoreOutcome::Busy)
                return reply({503, "text/plain", Text("the score database is busy\n"), 5, {}});
            if (outcome != TStoreOutcome::Done)
                return reply({500, "text/plain", Text("the database refused\n"), 0, {}});
            // Done with no bytes means the score has no recording.
            if (!bytes) return reply(NotFound());
            // The file name is built from the id: id 42 is offered as "coopward-42.cwrp".
            reply({200, "application/octet-stream", std::move(bytes), 0,
                   "coopward-" + std::to_string(id) + ".cwrp"});
        });
}

// Answers with why as the plain-text body and, when a log is set, writes it as one line. 429s are
// not logged, so rate refusals add no lines. LogLock keeps lines whole when a network thread and
// the store's thread refuse at once.
void TScoreRoutes::Refuse(TReply& reply, int status, const std::string& why, int retryAfter) {
    if (Log && status != 429) {
        std::lock_guard<std::mutex> guard(LogLock);
        *Log << ("refused a submission: " + why + "\n") << std::flush;
    }
    reply({status, "text/plain", Text(why + "\n"), retryAfter, {}});
}
