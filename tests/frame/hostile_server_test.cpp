// The score submission against servers that do not play fair: one that never answers, one that
// drips a byte a second, one that sends 100 MB, one with a binary body, one that hangs up in
// the middle of its answer, ones that redirect elsewhere. Every time the game reaches the
// failure question (or, once the version was accepted, the menus) within the requests' time
// limit, follows no redirect, and its frames stay short while the worker waits.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/key_codes.h"
#include "frame/online_flow.h"
#include "gameplay/game.h"
#include "local_http_server.h"
#include "menus/exit_menu.h"
#include "program_fixture.h"
#include "storage/records.h"

namespace {

using Clock = std::chrono::steady_clock;

// The unit cases run each request under short limits, so that a server that never answers
// costs two seconds; one case keeps the program's own limits (15 s) and runs only in the full run.
constexpr TConnLimits ShortLimits{std::chrono::milliseconds(1000), std::chrono::milliseconds(2000),
                                  64 * 1024};
constexpr TConnLimits RealLimits{};

struct HostileCase {
    const char* name;
    // Sets the server's handler for the version check (and the submission).
    void (*serve)(httplib::Server& server, TGate& release);
    TGameState outcome;
    TConnLimits limits = ShortLimits;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* VersionPath = "/cgi/version.pl";

void NeverAnswers(httplib::Server& server, TGate& release) {
    server.Get(VersionPath, [&release](const httplib::Request&, httplib::Response& response) {
        release.WaitOpen(std::chrono::seconds(60));
        response.set_content("OK|a|b|c|d|", "text/plain");
    });
}

void OneByteASecond(httplib::Server& server, TGate& release) {
    server.Get(VersionPath, [&release](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [&release](size_t, httplib::DataSink& sink) {
            if (release.WaitOpen(std::chrono::seconds(1))) return false;
            sink.write("O", 1);
            return true;
        });
    });
}

void HundredMegabytes(httplib::Server& server, TGate&) {
    server.Get(VersionPath, [](const httplib::Request&, httplib::Response& response) {
        const size_t total = 100u << 20;
        response.set_content_provider(total, "text/plain",
                                      [](size_t offset, size_t length, httplib::DataSink& sink) {
                                          std::string block(std::min<size_t>(length, 1 << 16), 'x');
                                          if (offset == 0) block.replace(0, 11, "OK|a|b|c|d|");
                                          sink.write(block.data(), block.size());
                                          return true;
                                      });
    });
}

void BinaryBody(httplib::Server& server, TGate&) {
    server.Get(VersionPath, [](const httplib::Request&, httplib::Response& response) {
        std::string body(4096, '\0');
        for (size_t i = 0; i < body.size(); i++) body[i] = static_cast<char>((i * 7919) % 256);
        response.set_content(body, "application/octet-stream");
    });
}

void HangsUpMidAnswer(httplib::Server& server, TGate&) {
    server.Get(VersionPath, [](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) return false;  // the connection ends after the first bytes
            sink.write("OK|a|b|c", 8);
            return true;
        });
    });
}

void RedirectsToAnotherScheme(httplib::Server& server, TGate&) {
    server.Get(VersionPath, [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("ftp://127.0.0.1/version");
    });
}

// The version is accepted, then the submission never gets its answer: the game goes back to
// the menus once the request has run out of time.
void SubmissionNeverAnswered(httplib::Server& server, TGate& release) {
    server.Get(VersionPath, [&release](const httplib::Request& request, httplib::Response& response) {
        if (request.has_param("version")) {
            response.set_content("OK|a|b|c|value|", "text/plain");
            return;
        }
        release.WaitOpen(std::chrono::seconds(60));
    });
}

class HostileServer : public ProgramFixture, public ::testing::WithParamInterface<HostileCase> {
protected:
    void TearDown() override {
        release.Open();
        server.Stop();
        unsetenv("COOPWARD_SCORE_SERVER");
        SetSubmissionLimits(TConnLimits{});
        ProgramFixture::TearDown();
    }
    // A game whose score enters a table of scores below zero, recorded, and the question asked.
    void UpToTheSubmitQuestion() {
        TRecords records = DefaultRecords();
        for (int rank = 1; rank <= 10; rank++) records.Entry(rank).Score = -rank;
        WriteDataFile("records.dat", EncodeRecords(records));
        StartPlaying();
        Game->Score = 7;
        Tap(KeyEscape);
        ExitMenu->Item = 1;
        Tap(KeyEnter);  // leave the game: the name entry
        Tap(KeyEnter);  // end the editing
        Tap(KeyDown);
        Tap(KeyDown);
        Tap(KeyEnter);  // OK
        ASSERT_EQ(GameState, gsConfirmSubmit);
        ExitMenu->Item = 1;
    }

    TLocalHttpServer server;
    TGate release;
};

}  // namespace

TEST_P(HostileServer, TheGameGoesOnWithinTheTimeLimit) {
    const HostileCase& c = GetParam();
    // A second host the redirects may point at: it must never be asked.
    TLocalHttpServer elsewhere;
    int asked = 0;
    elsewhere.Server().Get(".*", [&asked](const httplib::Request&, httplib::Response& response) {
        asked++;
        response.set_content("OK|a|b|c|d|", "text/plain");
    });
    elsewhere.Start("127.0.0.2");
    if (std::string(c.name) == "RedirectsToAnotherHost") {
        server.Server().Get(VersionPath, [&elsewhere](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(elsewhere.Base() + "/cgi/version.pl?version&prg=Coopward");
        });
    } else {
        c.serve(server.Server(), release);
    }
    server.Start();
    setenv("COOPWARD_SCORE_SERVER", server.Base().c_str(), 1);
    SetSubmissionLimits(c.limits);
    UpToTheSubmitQuestion();

    // The answer must come within the request's own limit and a little more.
    const auto limit = c.limits.Whole + std::chrono::seconds(2);
    const auto started = Clock::now();
    Tap(KeyEnter);  // Yes: the worker starts
    std::vector<double> frames;
    while (GameState == gsConnecting && Clock::now() - started < limit) {
        const auto before = Clock::now();
        RunFrame();
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        std::this_thread::sleep_until(before + std::chrono::microseconds(16667));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::sort(frames.begin(), frames.end());
    const double p99 = frames.empty() ? 0 : frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    std::printf("%-24s outcome %2d after %5.2f s, %zu frames, 99th percentile frame %.2f ms\n", c.name,
                int(GameState), seconds, frames.size(), p99);
    EXPECT_EQ(GameState, c.outcome);
    // The frame never waits for the worker: a frame that did would last as long as the server
    // holds the answer back (seconds). The bound is loose so that a busy machine never trips
    // it; the printed figure is the measurement.
    ASSERT_FALSE(frames.empty());
    EXPECT_LT(frames.back(), 1000.0);
    EXPECT_EQ(asked, 0);
    release.Open();
    elsewhere.Stop();
}

INSTANTIATE_TEST_SUITE_P(
    Submission, HostileServer,
    ::testing::Values(HostileCase{"NeverAnswers", NeverAnswers, gsConnectFailed},
                      HostileCase{"OneByteASecond", OneByteASecond, gsConnectFailed},
                      HostileCase{"HundredMegabytes", HundredMegabytes, gsConnectFailed},
                      HostileCase{"BinaryBody", BinaryBody, gsConnectFailed},
                      HostileCase{"HangsUpMidAnswer", HangsUpMidAnswer, gsConnectFailed},
                      HostileCase{"RedirectsToAnotherScheme", RedirectsToAnotherScheme, gsConnectFailed},
                      HostileCase{"RedirectsToAnotherHost", nullptr, gsConnectFailed},
                      HostileCase{"SubmissionNeverAnswered", SubmissionNeverAnswered, gsMainMenu}),
    [](const ::testing::TestParamInfo<HostileCase>& param) { return std::string(param.param.name); });

// The same with the program's own limits: the slow label, run by the full test run only.
INSTANTIATE_TEST_SUITE_P(
    RealLimits, HostileServer,
    ::testing::Values(HostileCase{"NeverAnswers", NeverAnswers, gsConnectFailed, RealLimits}),
    [](const ::testing::TestParamInfo<HostileCase>& param) { return std::string(param.param.name); });
