// The best-scores page on its own: the game's 8-bit names in UTF-8 with no control codes, and
// the rows it is given.
#include "server/table_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TablePage, ShowsNamesAndTextsInUtf8WithoutControlCodes) {
    // The fields go in order Id, Name, Score, AddText, ReceivedAt, Verification.
    std::vector<TStoredScore> best(1);
    best[0] = {1,
               "H\xE9n\x80\x01<",
               300,
               "\x81\x7F\n\x93"
               "ok\x94",
               0,
               TVerification::None};
    const std::string page = TablePage(best);
    const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD
    // The expected cell shows the mapping: 0xE9 and 0x80 become multi-byte UTF-8 characters, 0x01
    // becomes U+FFFD, and '<' is escaped.
    EXPECT_NE(page.find("<td class=\"name\">H\xC3\xA9n\xE2\x82\xAC" + replacement + "&lt;</td>"),
              std::string::npos);
    // 0x81, 0x7F and the newline each become U+FFFD, and 0x93 and 0x94 become the quote marks
    // around ok.
    EXPECT_NE(page.find("<td class=\"text\">" + replacement + replacement + replacement +
                        "\xE2\x80\x9Cok\xE2\x80\x9D</td>"),
              std::string::npos);
}

TEST(TablePage, ShowsTheRowsItIsGivenAndSaysWhenThereAreNone) {
    // An empty list still gives a page, and that page says so.
    EXPECT_NE(TablePage({}).find("No scores"), std::string::npos);
    std::vector<TStoredScore> best(3);
    best[0] = {7, "A&B", 300, "", 0, TVerification::None};  // the ids are not the ranks
    // 86400 seconds a day times 365 days is one year past the epoch, and 1970 is not a leap year,
    // so the date shown is the first day of 1971.
    best[1] = {2, "Cc", 200, "", 86400 * 365, TVerification::None};
    best[2] = {5, "Dd", 100, "", 1700000000, TVerification::None};
    const std::string page = TablePage(best);
    EXPECT_NE(page.find("A&amp;B"), std::string::npos);
    EXPECT_NE(page.find("1970-01-01"), std::string::npos);
    EXPECT_NE(page.find("1971-01-01"), std::string::npos);
    EXPECT_NE(page.find("2023-11-14"), std::string::npos);
    size_t rows = 0;
    // Each data row begins with <tr><td, so three rows give three matches.
    for (size_t at = page.find("<tr><td"); at != std::string::npos; at = page.find("<tr><td", at + 1)) ++rows;
    EXPECT_EQ(rows, 3u);
    // The ranks count from 1 in the order given.
    const std::string cell = "<td class=\"rank\">";
    std::vector<std::string> ranks;
    // Each rank cell's text is read up to its closing tag.
    for (size_t at = page.find(cell); at != std::string::npos; at = page.find(cell, at + 1)) {
        const size_t from = at + cell.size();
        ranks.push_back(page.substr(from, page.find("</td>", from) - from));
    }
    EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(TablePage, MarksEachRowAndLinksOnlyTheRecordingsKept) {
    const std::vector<TStoredScore> best = {{7, "A", 400, "", 0, TVerification::Verified},
                                            {3, "B", 300, "", 0, TVerification::Pending},
                                            {9, "C", 200, "", 0, TVerification::Failed},
                                            {4, "D", 100, "", 0, TVerification::None}};
    const std::string page = TablePage(best);
    // Every state has its own class and label. Each state but None links to recording?id= followed
    // by the row's Id, not its rank.
    for (const char* cell : {"<td class=\"check verified\">verified <a href=\"recording?id=7\">",
                             "<td class=\"check pending\">pending <a href=\"recording?id=3\">",
                             "<td class=\"check failed\">failed <a href=\"recording?id=9\">",
                             "<td class=\"check unverified\">unverified</td>"}) {
        EXPECT_NE(page.find(cell), std::string::npos) << cell;
    }
    // D's Id 4 appears nowhere in a link, so an unverified row has no recording link.
    EXPECT_EQ(page.find("recording?id=4"), std::string::npos);
}
