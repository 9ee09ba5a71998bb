// The best-scores page on its own: the game's 8-bit names in UTF-8, and at most a hundred rows.
#include "server/table_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/windows_1252.h"

TEST(TablePage, ConvertsWindows1252ToUtf8) {
    struct Case {
        std::string text;
        std::string utf8;
    };
    const Case cases[] = {
        {"Hen 7", "Hen 7"},
        {"\xE9\xFC\xDF", "\xC3\xA9\xC3\xBC\xC3\x9F"},  // é ü ß
        {"\x80\x9F", "\xE2\x82\xAC\xC5\xB8"},          // € Ÿ
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
        {"\x81\x01\x7F", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // unassigned and control codes
    };
    for (const Case& c : cases) EXPECT_EQ(Windows1252ToUtf8(c.text), c.utf8) << c.text;
}

TEST(TablePage, ShowsTheRowsItIsGivenAndSaysWhenThereAreNone) {
    EXPECT_NE(TablePage({}).find("No scores"), std::string::npos);
    std::vector<TStoredScore> best(3);
    best[0] = {7, "A&B", 300, "", 0};  // the ids are not the ranks
    best[1] = {2, "Cc", 200, "", 86400 * 365};
    best[2] = {5, "Dd", 100, "", 1700000000};
    const std::string page = TablePage(best);
    EXPECT_NE(page.find("A&amp;B"), std::string::npos);
    EXPECT_NE(page.find("1970-01-01"), std::string::npos);
    EXPECT_NE(page.find("1971-01-01"), std::string::npos);
    EXPECT_NE(page.find("2023-11-14"), std::string::npos);
    size_t rows = 0;
    for (size_t at = page.find("<tr><td"); at != std::string::npos; at = page.find("<tr><td", at + 1)) ++rows;
    EXPECT_EQ(rows, 3u);
    // The ranks count from 1 in the order given.
    const std::string cell = "<td class=\"rank\">";
    std::vector<std::string> ranks;
    for (size_t at = page.find(cell); at != std::string::npos; at = page.find(cell, at + 1)) {
        const size_t from = at + cell.size();
        ranks.push_back(page.substr(from, page.find("</td>", from) - from));
    }
    EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2", "3"}));
}
