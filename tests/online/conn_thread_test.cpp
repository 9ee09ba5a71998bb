// The submission worker against servers of the test's own: what it sends, when it gives up, and
// how soon it ends when cancelled.
#include "online/conn_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "local_http_server.h"
#include "online/score_codec.h"
#include "online/score_server.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Polls every 5 ms and stops once the outcome leaves Running or the limit passes. A returned
// Running therefore means the limit ran out.
TSubmissionOutcome WaitForOutcome(const ConnThread& worker, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (worker.Outcome() == TSubmissionOutcome::Running && Clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    return worker.Outcome();
}

// The request targets a server saw, read safely from the test's thread.
class TTargets {
public:
    // Server handlers call this from the server's threads, so the mutex orders their writes
    // against the test's reads.
    void Add(const std::string& target) {
        std::lock_guard<std::mutex> guard(Lock);
        Seen.push_back(target);
    }
    // Returns a copy, so the test can look at the targets without holding the lock.
    std::vector<std::string> All() {
        std::lock_guard<std::mutex> guard(Lock);
        return Seen;
    }

private:
    std::mutex Lock;
    std::vector<std::string> Seen;
};

// Short limits, so that a server that never answers costs the test little time.
constexpr TConnLimits ShortLimits{500ms, 1500ms, 64 * 1024};

}  // namespace

TEST(ConnThread, SendsTheScoreWithTheValueTheServerGave) {
    TLocalHttpServer server;
    TTargets targets;
    // A request with the "version" parameter gets the full answer, whose fifth field is the server
    // value; any other request, the submission, gets a bare "OK".
    server.Server().Get("/cgi/version.pl", [&](const httplib::Request& request, httplib::Response& response) {
        targets.Add(request.target);
        response.set_content(request.has_param("version") ? "OK|coopward|1|scores|Value42|" : "OK",
                             "text/plain");
    });
    server.Start();
    {
        // The name holds bytes above 127 to check that they survive scrambling, encoding and
        // decoding unchanged.
        ConnThread worker({"Z\xE9ro\x80", 987654, "farm 7", ""}, server.Base());
        ASSERT_EQ(WaitForOutcome(worker, 10s), TSubmissionOutcome::Done);
    }
    const std::vector<std::string> seen = targets.All();
    // Exactly two targets: the version check, then the submission, both on /cgi/version.pl.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(server.Base() + seen[0], VersionCheckAddress(server.Base()));
    // The test takes SubmissionAddress with empty arguments as the prefix that every submission
    // target begins with. What follows it is the encoded submission text.
    const std::string submissionStart = SubmissionAddress("", "");
    ASSERT_EQ(seen[1].substr(0, submissionStart.size()), submissionStart);

    // Decoding and then parsing the target gives back what the worker sent, including the server
    // value taken from the version answer.
    const std::optional<std::string> text = DecodeSubmission(seen[1].substr(submissionStart.size()));
    ASSERT_TRUE(text);
    std::string why;
    const std::optional<TSubmission> sent = ParseSubmissionText(*text, why);
    ASSERT_TRUE(sent) << why;
    EXPECT_EQ(sent->Name, "Z\xE9ro\x80");
    EXPECT_EQ(sent->Score, 987654);
    EXPECT_EQ(sent->AddText, "farm 7");
    EXPECT_EQ(sent->ServerValue, "Value42");
}

// Each case gets a new server. The worker must end Failed and make only the version check, so
// every case shows one target. That covers a lower-case "ok", an empty body, error statuses
// whatever their body, a redirect that is not followed, and a body of over 70 KiB.
TEST(ConnThread, FailsWithoutSubmittingWhenTheVersionCheckIsNotAccepted) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"lower-case ok", 200, "ok|coopward|1|scores|v|"},
        {"empty answer", 200, ""},
        {"an HTTP error, whatever its body", 500, "OK|coopward|1|scores|v|"},
        {"not found", 404, "OK|coopward|1|scores|v|"},
        {"a redirect, not followed", 302, "OK|coopward|1|scores|v|"},
        {"an answer too long", 200, "OK|coopward|1|scores|v|" + std::string(70 * 1024, 'x')},
    };
    for (const Case& c : cases) {
        TLocalHttpServer server;
        TTargets targets;
        server.Server().Get(
            "/cgi/version.pl", [&](const httplib::Request& request, httplib::Response& response) {
                targets.Add(request.target);
                response.status = c.status;
                // The Location header points back at the same handler, so following the redirect
                // would show up as a second target.
                if (c.status == 302)
                    response.set_header("Location", "/cgi/version.pl?version&prg=Coopward&moved");
                response.set_content(c.body, "text/plain");
            });
        server.Start();
        ConnThread worker({"Ann", 10, "", ""}, server.Base());
        EXPECT_EQ(WaitForOutcome(worker, 10s), TSubmissionOutcome::Failed) << c.name;
        EXPECT_EQ(targets.All().size(), 1u) << c.name;
    }
}

// An "OK|a|b" answer has no fifth field, so the server value is empty. The submission's 500 still
// gives Done, because the outcome does not depend on how the submission is answered.
TEST(ConnThread, StillFinishesWhenTheSubmissionItselfFails) {
    TLocalHttpServer server;
    server.Server().Get("/cgi/version.pl", [&](const httplib::Request& request, httplib::Response& response) {
        if (request.has_param("version")) {
            response.set_content("OK|a|b", "text/plain");  // no server value: sent empty
        } else {
            response.status = 500;
        }
    });
    server.Start();
    ConnThread worker({"Ann", 10, "", ""}, server.Base());
    EXPECT_EQ(WaitForOutcome(worker, 10s), TSubmissionOutcome::Done);
}

// The server is started and then destroyed, so the port had a listener a moment ago and now has
// none. With ShortLimits the worker must fail in under 3 s.
TEST(ConnThread, FailsWhenNothingListens) {
    std::string base;
    {
        TLocalHttpServer closed;
        closed.Start();
        base = closed.Base();
    }
    const auto start = Clock::now();
    ConnThread worker({"Ann", 10, "", ""}, base, ShortLimits);
    EXPECT_EQ(WaitForOutcome(worker, 10s), TSubmissionOutcome::Failed);
    EXPECT_LT(Clock::now() - start, 3s);
}

TEST(ConnThread, RefusesAddressesThatAreNotHttp) {
    // Bases with these schemes must end Failed.
    for (std::string base : {"file:///etc", "ftp://127.0.0.1:9", "gopher://127.0.0.1:9"}) {
        ConnThread worker({"Ann", 10, "", ""}, base, ShortLimits);
        EXPECT_EQ(WaitForOutcome(worker, 10s), TSubmissionOutcome::Failed) << base;
    }
}

// The handler holds the request on the gate for up to 30 s. The worker must still be Running after
// 300 ms and must then fail by itself. The elapsed time must fall between ShortLimits.Whole minus
// 100 ms and Whole plus 2 s, so the whole-request limit is what ends the wait.
TEST(ConnThread, GivesUpOnAServerThatNeverAnswers) {
    TLocalHttpServer server;
    TGate gate;
    server.Server().Get("/cgi/version.pl", [&](const httplib::Request&, httplib::Response& response) {
        gate.WaitOpen(30s);
        response.set_content("OK|a|b|c|d|", "text/plain");
    });
    server.Start();
    const auto start = Clock::now();
    {
        ConnThread worker({"Ann", 10, "", ""}, server.Base(), ShortLimits);
        EXPECT_EQ(WaitForOutcome(worker, 300ms), TSubmissionOutcome::Running);
        EXPECT_EQ(WaitForOutcome(worker, 10s), TSubmissionOutcome::Failed);
    }
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, ShortLimits.Whole - 100ms);
    EXPECT_LT(elapsed, ShortLimits.Whole + 2s);
    // Opening the gate lets the blocked handler return, so the server's destructor can stop and
    // join its thread.
    gate.Open();
}

// The worker runs with the default limits, so only Cancel can end it within the 2 s this test
// allows.
TEST(ConnThread, CancelEndsABlockedWorkerSoon) {
    TLocalHttpServer server;
    TGate gate;
    server.Server().Get("/cgi/version.pl", [&](const httplib::Request&, httplib::Response& response) {
        gate.WaitOpen(30s);
        response.set_content("OK|a|b|c|d|", "text/plain");
    });
    server.Start();
    // The time from Cancel to the Failed outcome is measured inside the scope, before the worker's
    // destructor runs.
    Clock::duration ending{};
    {
        ConnThread worker({"Ann", 10, "", ""}, server.Base());  // the full 5 s and 15 s limits
        EXPECT_EQ(WaitForOutcome(worker, 500ms), TSubmissionOutcome::Running);
        const auto cancelled = Clock::now();
        worker.Cancel();
        EXPECT_EQ(WaitForOutcome(worker, 5s), TSubmissionOutcome::Failed);
        ending = Clock::now() - cancelled;
    }
    EXPECT_LT(ending, 2s);
    gate.Open();
}

// The handler never answers. Destroying the worker must take under 2 s, so the destructor cannot
// just wait out the worker's limits.
TEST(ConnThread, DestructorCancelsAWorkerStillWaiting) {
    TLocalHttpServer server;
    TGate gate;
    server.Server().Get("/cgi/version.pl",
                        [&](const httplib::Request&, httplib::Response&) { gate.WaitOpen(30s); });
    server.Start();
    auto worker = std::make_unique<ConnThread>(TSubmissionData{"Ann", 10, "", ""}, server.Base());
    // The 200 ms give the worker time to reach the blocked version check.
    std::this_thread::sleep_for(200ms);
    const auto start = Clock::now();
    worker.reset();
    EXPECT_LT(Clock::now() - start, 2s);
    gate.Open();
}

// After an accepted submission the game's recording goes up with the same value; nothing of the
// upload changes the outcome, which is Done as soon as the submission was sent.
TEST(ConnThread, UploadsTheRecordingAfterAnAcceptedSubmissionWithItsValue) {
    // The length is given because the text holds a \0; built from the literal alone, the string
    // would end there.
    const std::string recording("CWRP\0\xFF recorded", 15);
    struct Case {
        const char* name;
        int submissionStatus;
        int uploadStatus;
        std::string recording;
        bool uploads;
    };
    // The upload happens only when the submission gets a 200 and the recording is not empty. A
    // refused upload still leaves the outcome Done.
    const Case cases[] = {
        {"accepted and kept", 200, 200, recording, true},
        {"an upload refused", 200, 500, recording, true},
        {"a submission refused", 400, 200, recording, false},
        {"no recording kept", 200, 200, "", false},
    };
    for (const Case& c : cases) {
        TLocalHttpServer server;
        TTargets targets;
        std::mutex lock;
        std::string body, type;
        // The same path serves both the version check and the submission; the "version" parameter
        // tells them apart.
        server.Server().Get("/cgi/version.pl",
                            [&](const httplib::Request& request, httplib::Response& response) {
                                targets.Add(request.target);
                                if (request.has_param("version"))
                                    return response.set_content("OK|x|1|s|Va+lue/1|", "text/plain");
                                response.status = c.submissionStatus;
                                response.set_content("OK", "text/plain");
                            });
        server.Server().Post("/cgi/recording",
                             [&](const httplib::Request& request, httplib::Response& response) {
                                 targets.Add(request.target);
                                 // Body and type are written on a server thread, so they are read
                                 // under the same lock at the end of each case.
                                 std::lock_guard<std::mutex> guard(lock);
                                 body = request.body;
                                 type = request.get_header_value("Content-Type");
                                 response.status = c.uploadStatus;
                             });
        server.Start();
        {
            ConnThread worker({"Ann", 10, "", c.recording}, server.Base(), ShortLimits);
            EXPECT_EQ(WaitForOutcome(worker, 10s), TSubmissionOutcome::Done) << c.name;
            // Done comes as soon as the submission is sent, before any upload ends. Finished is
            // therefore polled for up to 200 × 10 ms = 2 s.
            for (int i = 0; i < 200 && !worker.Finished(); ++i) std::this_thread::sleep_for(10ms);
            EXPECT_TRUE(worker.Finished()) << c.name;
            EXPECT_EQ(worker.Outcome(), TSubmissionOutcome::Done) << c.name;
        }
        const std::vector<std::string> seen = targets.All();
        // With an upload there are three targets: version check, submission, recording.
        ASSERT_EQ(seen.size(), c.uploads ? 3u : 2u) << c.name;
        if (!c.uploads) continue;
        EXPECT_TRUE(seen[1].starts_with(SubmissionAddress("", ""))) << c.name;
        EXPECT_EQ(seen[2], "/cgi/recording?v=Va%2Blue%2F1") << c.name;
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_EQ(body, recording) << c.name;
        EXPECT_EQ(type, "application/octet-stream") << c.name;
    }
}

// The upload handler blocks. Done is already set, yet the worker is not Finished after 200 ms.
// Destroying it must still take under 2 s, so destruction also ends a hanging upload.
TEST(ConnThread, CancelEndsAnUploadThatHangs) {
    TLocalHttpServer server;
    TGate gate;
    server.Server().Get("/cgi/version.pl", [&](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.has_param("version") ? "OK|a|b|c|Value|" : "OK", "text/plain");
    });
    server.Server().Post("/cgi/recording",
                         [&](const httplib::Request&, httplib::Response&) { gate.WaitOpen(30s); });
    server.Start();
    auto worker = std::make_unique<ConnThread>(TSubmissionData{"Ann", 10, "", "recording"}, server.Base());
    EXPECT_EQ(WaitForOutcome(*worker, 10s), TSubmissionOutcome::Done);
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(worker->Finished());
    const auto start = Clock::now();
    worker.reset();
    EXPECT_LT(Clock::now() - start, 2s);
    gate.Open();
}
