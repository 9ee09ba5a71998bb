// The score server's answers: the game's own submission stored, forged and damaged ones refused
// with nothing stored, one-time values used once, and everything else not found.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <tuple>
#include <vector>

#include "online/conn_thread.h"
#include "online/score_codec.h"
#include "score_server_fixture.h"

namespace {

using namespace std::chrono_literals;

// A failed request yields no response, so this maps it to -1: a status check then fails instead of
// reading through an empty result.
int StatusOf(const httplib::Result& result) { return result ? result->status : -1; }

}  // namespace

TEST_F(ScoreServerTest, TheGamesSubmissionReachesTheDatabase) {
    Start();
    {
        ConnThread worker({"B\xE4r \x80", -250, "Farm 7", ""}, Base());
        // The deadline runs on the real steady clock, not the fixture's fake clocks, so a worker
        // that never finishes fails the test after ten seconds instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (worker.Outcome() == TSubmissionOutcome::Running &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
        }
        // The closing brace ends the worker before the store is read.
        ASSERT_EQ(worker.Outcome(), TSubmissionOutcome::Done);
    }
    // Best lists rows best-first, and with exactly one row the submission was stored once.
    const std::vector<TStoredScore> stored = Store->Best(10);
    ASSERT_EQ(stored.size(), 1u);
    // The name is compared byte for byte, so any re-encoding of its non-ASCII bytes on the way
    // would fail here.
    EXPECT_EQ(stored[0].Name, "B\xE4r \x80");
    EXPECT_EQ(stored[0].Score, -250);
    EXPECT_EQ(stored[0].AddText, "Farm 7");
    // The routes take the received time from the fixture's wall clock, which still reads
    // StartSeconds because nothing has advanced it.
    EXPECT_EQ(stored[0].ReceivedAt, StartSeconds);
}

TEST_F(ScoreServerTest, VersionCheckHandsOutAFreshValueEachTime) {
    Start();
    // A version check carrying the game's prg is answered with a body the client accepts.
    httplib::Result result = Get("/cgi/version.pl?version&prg=Coopward");
    ASSERT_EQ(StatusOf(result), 200);
    EXPECT_TRUE(VersionAccepted(result->body));
    std::set<std::string> values;
    for (int i = 0; i < 20; ++i) {
        std::string value = IssueValue();
        // Each value has 16 characters, all ASCII letters or digits.
        EXPECT_EQ(value.size(), 16u);
        EXPECT_EQ(value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
                  std::string::npos);
        values.insert(value);
    }
    // A set holds no duplicates, so 20 entries mean the 20 issued values all differ.
    EXPECT_EQ(values.size(), 20u);
}

TEST_F(ScoreServerTest, AChangedCharacterInTheFieldsMarksOrValueIsRefused) {
    Start();
    const std::string value = IssueValue();
    const std::string text = BuildSubmissionText("Ann", 1234, value, "hi");
    const std::string encoded = EncodeSubmission(text);
    // Bytes of the name, the score's digits and the additional text may be anything, so a change
    // there cannot be seen; every other byte is checked.
    auto free = [&](size_t byte) {
        // The two offsets are the lengths of the "|score=" and "|add=" markers, 7 and 5, so they
        // point at the first digit of 1234 and the first byte of "hi". Bytes 12 to 14 are the
        // three bytes of "Ann".
        const size_t score = text.find("|score=") + 7, add = text.find("|add=") + 5;
        return (byte >= 12 && byte < 15) || (byte >= score && byte < score + 4) ||
               (byte >= add && byte < add + 2);
    };
    // Five bytes are 40 bits, which fill exactly eight 5-bit characters. Five zero bytes encode to
    // the alphabet's lowest character and five 0xFF bytes to its highest.
    const char lowest = EncodeSubmission(std::string(5, '\0'))[0];
    const char highest = EncodeSubmission(std::string(5, '\xFF'))[0];
    int tried = 0;
    for (size_t i = 0; i < encoded.size(); ++i) {
        // Character i carries bits 5i to 5i+4, so it touches bytes 5i/8 and (5i+4)/8. For example,
        // i=3 covers bits 15 to 19, which are bytes 1 and 2. If either byte is free, the character
        // is skipped.
        if (free(i * 5 / 8) || free((i * 5 + 4) / 8)) continue;
        std::string tampered = encoded;
        // Swapping to the lowest character, or to the highest when it is already the lowest,
        // always changes the character.
        tampered[i] = encoded[i] == lowest ? highest : lowest;
        EXPECT_EQ(StatusOf(Submit(tampered)), 400) << "character " << i;
        ++tried;
    }
    // More than 80 characters were tried, so the skipping did not leave the check nearly empty.
    EXPECT_GT(tried, 80);
    EXPECT_EQ(Stored(), 0);
    // The damaged copies did not use the value up.
    EXPECT_EQ(StatusOf(Submit(encoded)), 200);
    EXPECT_EQ(Stored(), 1);
}

TEST_F(ScoreServerTest, AOneTimeValueLetsOneSubmissionThrough) {
    Start();
    const std::string value = IssueValue();
    const std::string first = EncodeSubmission(BuildSubmissionText("Ann", 500, value, ""));
    const std::string second = EncodeSubmission(BuildSubmissionText("Bob", 900, value, ""));
    httplib::Result accepted = Submit(first);
    ASSERT_EQ(StatusOf(accepted), 200);
    EXPECT_EQ(accepted->body, "OK");
    // Replaying the accepted text is refused. A different submission carrying the same value is
    // refused too.
    EXPECT_EQ(StatusOf(Submit(first)), 400);
    EXPECT_EQ(StatusOf(Submit(second)), 400);
    EXPECT_EQ(Stored(), 1);
}

TEST_F(ScoreServerTest, RefusesForgedOversizedAndIncompleteQueriesAndStoresNothing) {
    Start();
    const std::string value = IssueValue();
    // The longest name and text the game allows.
    const std::string good = EncodeSubmission(BuildSubmissionText("Tenletters", 500, value, "Hen house1"));
    // The filler is a character the alphabet holds, so the oversized cases below fail on their
    // length, not on a bad character.
    const char filler = good[0];
    struct Case {
        const char* name;
        std::string target;
        int status;
    };
    const std::string submission = "/cgi/version.pl?hs&prg=Coopward";
    // The two 414 cases show that a 600-character inf is over the server's length limit, while the
    // good text, which is a little shorter, gets through at the end.
    const Case cases[] = {
        {"a value never given",
         submission + "&inf=" + EncodeSubmission(BuildSubmissionText("Ann", 500, "Zz9", "")), 400},
        {"no value", submission + "&inf=" + EncodeSubmission(BuildSubmissionText("Ann", 500, "", "")), 400},
        {"a name of 11 characters",
         submission + "&inf=" + EncodeSubmission(BuildSubmissionText("Elevenchars", 500, value, "")), 400},
        {"an additional text of 11 characters",
         submission + "&inf=" + EncodeSubmission(BuildSubmissionText("Ann", 500, value, "Elevenchars")), 400},
        {"no inf", submission, 400},
        {"an empty inf", submission + "&inf=", 400},
        {"a character outside the alphabet",
         submission + "&inf=" + good.substr(0, 8) + "%21" + good.substr(9), 400},
        {"a length that is not a multiple of 8", submission + "&inf=" + good.substr(1), 400},
        {"600 characters", submission + "&inf=" + good + std::string(600 - good.size(), filler), 414},
        {"9000 characters", submission + "&inf=" + std::string(9000, filler), 414},
    };
    // The case name goes into the failure message, so a failure shows which query it was.
    for (const Case& c : cases) EXPECT_EQ(StatusOf(Get(c.target)), c.status) << c.name;
    EXPECT_EQ(Stored(), 0);
    // None of them used the value up.
    EXPECT_EQ(StatusOf(Submit(good)), 200);
    const std::vector<TStoredScore> stored = Store->Best(10);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Name, "Tenletters");
    EXPECT_EQ(stored[0].AddText, "Hen house1");
}

TEST_F(ScoreServerTest, AValueExpiresAfterTenMinutes) {
    Start();
    const std::string kept = IssueValue();
    // At 9 minutes 59 seconds the value is still live. The late value is issued at that moment and
    // then gets a full ten minutes, so expiry includes the ten-minute mark itself.
    AdvanceClocks(9min + 59s);
    EXPECT_EQ(StatusOf(Submit(EncodeSubmission(BuildSubmissionText("Ann", 1, kept, "")))), 200);
    const std::string late = IssueValue();
    AdvanceClocks(10min);
    EXPECT_EQ(StatusOf(Submit(EncodeSubmission(BuildSubmissionText("Ann", 2, late, "")))), 400);
    EXPECT_EQ(Stored(), 1);
}

TEST_F(ScoreServerTest, OtherQueriesAreNotFound) {
    Start();
    // Each target lacks the prg, names another program, gives no action, gives a show type other
    // than 0, gives two actions, uses another script, or is the root.
    for (std::string target :
         {"/cgi/version.pl", "/cgi/version.pl?version", "/cgi/version.pl?version&prg=Other",
          "/cgi/version.pl?prg=Coopward", "/cgi/version.pl?prg=Coopward&show&type=1",
          "/cgi/version.pl?prg=Coopward&show", "/cgi/version.pl?version&hs&prg=Coopward",
          "/cgi/other.pl?version&prg=Coopward", "/"}) {
        EXPECT_EQ(StatusOf(Get(target)), 404) << target;
    }
}

TEST_F(ScoreServerTest, TheTablePageListsTheBestFirstWithNamesEscaped) {
    Start();
    for (const auto& [name, score, text] : std::vector<std::tuple<std::string, int32_t, std::string>>{
             {"Low", 50, ""},
             {"<b>&\"", 900, "<i>'"},
             {"Mid", 300, ""},
             {"Z\xE9", 900, ""},  // ties go in the order they came
             {"Minus", -1, ""}}) {
        // AddNow writes straight into the store with no HTTP, so the page reads rows it did not
        // take in itself.
        ASSERT_EQ(AddNow(*Store, name, score, text, StartSeconds), TStoreOutcome::Done);
    }
    httplib::Result result = Get("/cgi/version.pl?prg=Coopward&show&type=0");
    ASSERT_EQ(StatusOf(result), 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=utf-8");
    const std::string& page = result->body;
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("<i>"), std::string::npos);
    // The page begins with markup before the first name, so the first find lands past 0. Each next
    // name must then lie further on, which checks the order.
    size_t previous = 0;
    // The two 900 scores keep their order of storage, the escaped name first. The stored name's
    // byte after Z appears in UTF-8.
    for (std::string shown : {"&lt;b&gt;&amp;&quot;", "Z\xC3\xA9", "Mid", "Low", "Minus"}) {
        size_t at = page.find(shown);
        ASSERT_NE(at, std::string::npos) << shown;
        EXPECT_GT(at, previous) << shown;
        previous = at;
    }
    EXPECT_NE(page.find("&lt;i&gt;&#39;"), std::string::npos);
}

// The game's worker sends its recording after its score, and the server keeps it with that score;
// a ticket is good for ten minutes after its score, and once.
TEST_F(ScoreServerTest, TheGamesRecordingIsKeptWithItsScoreWithinTenMinutesAndOnce) {
    Start();
    // Passing the length keeps the bytes after the embedded NUL, which a plain C-string
    // constructor would cut off.
    const std::string recording("CWRP\0\x01 the game", 14);
    {
        ConnThread worker({"Ann", 300, "", recording}, Base());
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // This waits on Finished rather than for Outcome to leave Running, because the worker
        // sends the recording after the submission.
        while (!worker.Finished() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        ASSERT_TRUE(worker.Finished());
    }
    const std::vector<TStoredScore> stored = Store->Best(10);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Verification, TVerification::Pending);
    // The download is addressed by the stored row's Id.
    const httplib::Result download = Get("/cgi/recording?id=" + std::to_string(stored[0].Id));
    ASSERT_EQ(StatusOf(download), 200);
    EXPECT_EQ(download->body, recording);

    const std::string late = IssueValue();
    // Bob's one-time value is now his score's ticket.
    ASSERT_EQ(StatusOf(Submit(EncodeSubmission(BuildSubmissionText("Bob", 200, late, "")))), 200);
    AdvanceClocks(10min);
    httplib::Client client(Base());
    // The first upload after the ten minutes is answered 409 and uses the ticket up, so the second
    // finds no ticket and gets 404.
    EXPECT_EQ(StatusOf(client.Post("/cgi/recording?v=" + late, recording, "application/octet-stream")), 409);
    EXPECT_EQ(StatusOf(client.Post("/cgi/recording?v=" + late, recording, "application/octet-stream")), 404);
    // Index 1 is Bob at 200, behind Ann at 300. He stays unverified.
    EXPECT_EQ(Store->Best(10)[1].Verification, TVerification::None);
}
