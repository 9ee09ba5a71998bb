// The best-scores page: plain HTML, every text from a player escaped.
#include "server/table_page.h"

#include <chrono>
#include <cstdio>

#include "bytes/windows_1252.h"

namespace {

// Turns seconds since 1970 into a UTC calendar day. floor rounds toward earlier days, so 86399
// gives 1970-01-01, 86400 gives 1970-01-02, and -1 gives 1969-12-31.
std::string DayOf(int64_t secondsSince1970) {
    using namespace std::chrono;
    year_month_day day{floor<days>(sys_seconds(seconds(secondsSince1970)))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// TVerification::None leaves the switch and gets "unverified", as does any value outside the four
// cases.
const char* MarkOf(TVerification verification) {
    switch (verification) {
        case TVerification::Verified:
            return "verified";
        case TVerification::Pending:
            return "pending";
        case TVerification::Failed:
            return "failed";
        case TVerification::None:
            break;
    }
    return "unverified";
}

// The mark of a row, and the link to its recording when one was kept.
std::string CheckCell(const TStoredScore& entry) {
    // The mark serves both as the cell's CSS class and as its visible text. Only td.verified is
    // styled by the page.
    std::string cell = "<td class=\"check ";
    cell += MarkOf(entry.Verification);
    cell += "\">";
    cell += MarkOf(entry.Verification);
    // Unverified rows get no link. The id is a number, so it needs no escaping inside the href.
    if (entry.Verification != TVerification::None) {
        cell += " <a href=\"recording?id=" + std::to_string(entry.Id) + "\">recording</a>";
    }
    return cell + "</td>";
}

}  // namespace

// Works byte by byte, so UTF-8 sequences pass through unchanged because none of their bytes equal
// these ASCII characters. Escaping both quote kinds covers attributes quoted either way. For
// example, "a<b" becomes "a&lt;b". The reserve is only a lower bound, since each escape grows the
// string.
std::string HtmlEscape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string TablePage(const std::vector<TStoredScore>& best) {
    std::string page =
        "<!DOCTYPE html>\n"
        "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Coopward: the best scores</title>\n"
        "<style>\n"
        "body { font-family: sans-serif; background: #f4ecd8; color: #3b2a14; margin: 2em auto; max-width: "
        "42em; }\n"
        "table { border-collapse: collapse; width: 100%; }\n"
        "th, td { padding: 0.3em 0.6em; border-bottom: 1px solid #d8c8a0; text-align: left; }\n"
        "td.rank, td.score { text-align: right; font-variant-numeric: tabular-nums; }\n"
        "td.verified { color: #2d6a1f; font-weight: bold; }\n"
        "</style>\n</head>\n<body>\n<h1>Coopward: the best scores</h1>\n";
    // An empty list gets a sentence in place of an empty table.
    if (best.empty()) {
        page += "<p>No scores have been sent yet.</p>\n";
    } else {
        page +=
            "<table>\n<thead><tr><th>Rank</th><th>Name</th><th>Score</th><th>Text</th><th>Sent</"
            "th><th>Check</th></tr>"
            "</thead>\n<tbody>\n";
        // The rank is the 1-based position in the caller's vector, so equal scores still get
        // distinct ranks.
        int rank = 0;
        for (const TStoredScore& entry : best) {
            // Converts names and texts to UTF-8 before escaping, to match the page's declared
            // charset. Control bytes are replaced rather than kept.
            page += "<tr><td class=\"rank\">" + std::to_string(++rank) + "</td><td class=\"name\">" +
                    HtmlEscape(Utf8FromWindows1252(entry.Name, TControlBytes::Replace)) +
                    "</td><td class=\"score\">" + std::to_string(entry.Score) + "</td><td class=\"text\">" +
                    HtmlEscape(Utf8FromWindows1252(entry.AddText, TControlBytes::Replace)) +
                    "</td><td class=\"sent\">" + DayOf(entry.ReceivedAt) + "</td>" + CheckCell(entry) +
                    "</tr>\n";
        }
        page += "</tbody>\n</table>\n";
    }
    page += "</body>\n</html>\n";
    return page;
}
