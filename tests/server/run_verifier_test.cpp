// The verifier as the server runs it, played by small scripts: what it is given, the limits it
// runs under, and how its report is read and judged.
#include "server/run_verifier.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

using namespace std::chrono_literals;

// A well-formed report: six newline-ended lines in fixed order (build, level, score, lives,
// frames, digest), the digest as 16 lower-case hex digits; the judging cases below vary it.
const std::string Report =
    "build Coopward Linux x86_64\nlevel 3\nscore 574\nlives 1\nframes 30091\n"
    "digest 23a73febcd5f802f\n";

// Scripts in a folder of the test's own, removed at its end.
class VerifierScripts : public testing::Test {
protected:
    void SetUp() override {
        // The random number in the folder name keeps test runs going at the same time from sharing
        // scripts.
        Folder = std::filesystem::temp_directory_path() /
                 ("coopward-verifier-test-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::string Script(const std::string& name, const std::string& body) {
        const auto path = Folder / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        // Owner read, write and execute, so the runner can execute the script.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    }

    std::filesystem::path Folder;
};

}  // namespace

TEST_F(VerifierScripts, GetsTheRecordingInAPrivateFileRemovedAfterwards) {
    // The length is given because the literal holds a NUL; the NUL and 0xFF check that every byte
    // reaches the verifier.
    const std::string recording("rec\0\xFF bytes", 11);
    // The script echoes the recording, a newline, the file's path and the octal mode of the folder
    // holding it.
    const TVerifierRun run = RunVerifier(
        Script("cat", "cat \"$1\"; echo; echo \"$1\"; stat -c %a \"$(dirname \"$1\")\""), recording, {});
    ASSERT_TRUE(run.Started) << run.Problem;
    EXPECT_EQ(run.ExitCode, 0);
    ASSERT_TRUE(run.Output.starts_with(recording + "\n")) << run.Output;
    const std::string rest = run.Output.substr(recording.size() + 1);
    const std::string file = rest.substr(0, rest.find('\n'));
    EXPECT_TRUE(file.ends_with("/recording.cwrp"));
    EXPECT_EQ(rest.substr(file.size() + 1), "700\n");  // the folder is the server's alone
    // The recording file has been removed once RunVerifier returns.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(VerifierScripts, RunsInACleanEnvironmentWithoutTheServersDescriptors) {
    // Set in the test's own environment and removed right after, so a leak into the verifier shows
    // in its `env` output.
    setenv("COOPWARD_TEST_SECRET", "kept out", 1);
    const TVerifierRun run = RunVerifier(Script("env", "env | sort; ls /proc/self/fd | wc -l"), "x", {});
    unsetenv("COOPWARD_TEST_SECRET");
    ASSERT_TRUE(run.Started) << run.Problem;
    EXPECT_EQ(run.Output.find("COOPWARD_TEST_SECRET"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("PATH=/usr/bin:/bin\n"), std::string::npos);
    // stdin, stdout, stderr, and the one ls opens to list them.
    EXPECT_TRUE(run.Output.ends_with("\n4\n")) << run.Output;
}

TEST_F(VerifierScripts, IsKilledPastItsLimitsAndEachEndIsTold) {
    struct Case {
        const char* name;
        std::string body;
        bool timedOut, tooLong;
        int signal, exitCode;
    };
    // Signal 9 means the runner killed the script, 11 is the script's own SEGV; ExitCode stays -1
    // whenever a signal ended it. Closing stdout keeps the end of output from signalling the end
    // of the run, so only the wall time stops it; `yes` overflows the output cap before 700 ms.
    const Case cases[] = {
        {"sleeps", "sleep 30", true, false, 9, -1},
        {"sleeps with its output closed", "exec >&-; sleep 30", true, false, 9, -1},
        {"prints without end", "yes", false, true, 9, -1},
        {"crashes", "kill -SEGV $$", false, false, 11, -1},
        {"exits 1", "echo build x; exit 1", false, false, 0, 1},
    };
    TVerifierLimits limits;
    limits.WallTime = 700ms;
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const TVerifierRun run = RunVerifier(Script("case", c.body), "x", limits);
        // With a 700 ms wall time, 3 s bounds how late the kill may come.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << c.name;
        ASSERT_TRUE(run.Started) << c.name;
        EXPECT_EQ(run.TimedOut, c.timedOut) << c.name;
        EXPECT_EQ(run.OutputTooLong, c.tooLong) << c.name;
        EXPECT_EQ(run.Signal, c.signal) << c.name;
        EXPECT_EQ(run.ExitCode, c.exitCode) << c.name;
        std::string reason;
        // No run ended by a limit, a signal or a non-zero exit is verified, and each must give a
        // reason.
        EXPECT_FALSE(JudgeRun(run, 574, reason)) << c.name;
        EXPECT_FALSE(reason.empty()) << c.name;
    }
}

TEST_F(VerifierScripts, AVerifierThatCannotRunIsNoVerdictAndCancelEndsOneSoon) {
    // Neither a missing file nor a folder can be executed; Problem must name the path tried.
    for (const std::string& path : {(Folder / "missing").string(), Folder.string()}) {
        const TVerifierRun run = RunVerifier(path, "x", {});
        EXPECT_FALSE(run.Started) << path;
        EXPECT_NE(run.Problem.find(path), std::string::npos) << run.Problem;
    }
    // Cancelled before the call, the 30-second sleep must end within 2 s with Cancelled set.
    std::atomic<bool> cancelled{true};
    const auto start = std::chrono::steady_clock::now();
    const TVerifierRun run = RunVerifier(Script("sleeps", "sleep 30"), "x", {}, &cancelled);
    EXPECT_TRUE(run.Cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// Reason is empty exactly when the run is verified; ExitCode 0 and Started are fixed so only the
// output varies.
TEST(VerifierReport, IsVerifiedOnlyByAWholeReportOfExactlyTheRowsScore) {
    TVerifierRun run;
    run.Started = true;
    run.ExitCode = 0;
    const struct {
        const char* name;
        std::string output;
        int32_t rowScore;
        bool verified;
    } cases[] = {
        {"the report, the score", Report, 574, true},
        {"another score", Report, 575, false},
        {"a negative score", "build b\nlevel 1\nscore -5\nlives 0\nframes 1\ndigest 0000000000000000\n", -5,
         true},
        {"no last newline", Report.substr(0, Report.size() - 1), 574, false},
        {"a line more", Report + "score 574\n", 574, false},
        {"a line less", Report.substr(Report.find('\n') + 1), 574, false},
        {"a score with more", "build b\nlevel 3\nscore 574x\nlives 1\nframes 1\ndigest 23a73febcd5f802f\n",
         574, false},
        {"a score with a plus", "build b\nlevel 3\nscore +574\nlives 1\nframes 1\ndigest 23a73febcd5f802f\n",
         574, false},
        {"a score too large",
         "build b\nlevel 3\nscore 4294967870\nlives 1\nframes 1\ndigest 23a73febcd5f802f\n", 574, false},
        {"a short digest", "build b\nlevel 3\nscore 574\nlives 1\nframes 1\ndigest 23a73febcd5f802\n", 574,
         false},
        {"an upper-case digest", "build b\nlevel 3\nscore 574\nlives 1\nframes 1\ndigest 23A73FEBCD5F802F\n",
         574, false},
        {"no build", "build \nlevel 3\nscore 574\nlives 1\nframes 1\ndigest 23a73febcd5f802f\n", 574, false},
        {"lines swapped", "build b\nscore 574\nlevel 3\nlives 1\nframes 1\ndigest 23a73febcd5f802f\n", 574,
         false},
    };
    for (const auto& c : cases) {
        run.Output = c.output;
        std::string reason;
        EXPECT_EQ(JudgeRun(run, c.rowScore, reason), c.verified) << c.name;
        EXPECT_EQ(reason.empty(), c.verified) << c.name;
    }
    // The report is no verdict without a clean exit.
    run.Output = Report;
    // The same whole report, now with exit code 1.
    run.ExitCode = 1;
    std::string reason;
    EXPECT_FALSE(JudgeRun(run, 574, reason));
}
