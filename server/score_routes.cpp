// The three queries of "/cgi/version.pl". A submission is stored only when it decodes, reads
// back field by field with the right key, and carries a one-time value given out and not used.
#include "server/score_routes.h"

#include <httplib.h>

#include "online/score_codec.h"
#include "server/table_page.h"

TScoreRoutes::TScoreRoutes(TScoreStore& store, TServerClocks clocks, std::ostream* log)
    : Store(store), Clocks(std::move(clocks)), Log(log) {}

void TScoreRoutes::Mount(httplib::Server& server) {
    server.Get("/cgi/version.pl", [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response);
    });
}

void TScoreRoutes::Handle(const httplib::Request& request, httplib::Response& response) {
    bool version = request.has_param("version");
    bool submission = request.has_param("hs");
    bool table = request.has_param("show");
    if (request.get_param_value("prg") != "Coopward" || version + submission + table != 1) {
        response.status = 404;
        response.set_content("not found\n", "text/plain");
    } else if (version) {
        VersionCheck(response);
    } else if (submission) {
        Submission(request, response);
    } else if (request.get_param_value("type") == "0") {
        Table(response);
    } else {
        response.status = 404;
        response.set_content("not found\n", "text/plain");
    }
}

void TScoreRoutes::VersionCheck(httplib::Response& response) {
    // The game takes the fifth field as the value to send back with its score.
    std::string value = Values.Issue(Clocks.Steady());
    response.set_content("OK|coopward|1|scores|" + value + "|", "text/plain");
}

void TScoreRoutes::Submission(const httplib::Request& request, httplib::Response& response) {
    if (!request.has_param("inf")) return Refuse(response, 400, "no inf parameter");
    std::string encoded = request.get_param_value("inf");
    if (encoded.size() > MaxEncodedLength) return Refuse(response, 414, "inf is too long");
    std::optional<std::string> text = DecodeSubmission(encoded);
    if (!text) return Refuse(response, 400, "inf does not decode");
    std::string why;
    std::optional<TSubmission> submission = ParseSubmissionText(*text, why);
    if (!submission) return Refuse(response, 400, why);
    if (submission->Name.size() > MaxNameLength) return Refuse(response, 400, "the name is too long");
    if (submission->AddText.size() > MaxNameLength)
        return Refuse(response, 400, "the additional text is too long");
    // Checked last, so that a damaged query does not use up the value the game still holds.
    if (!Values.Redeem(submission->ServerValue, Clocks.Steady())) {
        return Refuse(response, 400, "the one-time value is unknown, used or expired");
    }
    if (!Store.Add(submission->Name, submission->Score, submission->AddText, Clocks.SecondsSince1970())) {
        return Refuse(response, 500, "the database refused the score");
    }
    response.set_content("OK", "text/plain");
}

void TScoreRoutes::Table(httplib::Response& response) {
    response.set_content(TablePage(Store.Best(PageLength)), "text/html; charset=utf-8");
}

void TScoreRoutes::Refuse(httplib::Response& response, int status, const std::string& why) {
    if (Log) *Log << ("refused a submission: " + why + "\n") << std::flush;
    response.status = status;
    response.set_content(why + "\n", "text/plain");
}
