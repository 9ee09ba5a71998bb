// One verifier process: fork, limits and exec in the child (only calls that are safe between a
// fork and an exec), its standard output read through a pipe under a deadline.
#include "server/run_verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A descriptor closed whatever happens.
struct TFd {
    int Fd = -1;
    ~TFd() { Close(); }
    // Resets Fd to -1 after closing, so the destructor that follows an explicit Close does nothing
    // and never closes a number the process has since reused.
    void Close() {
        if (Fd >= 0) ::close(Fd);
        Fd = -1;
    }
};

// The private folder of one run, removed with everything in it.
struct TFolder {
    std::string Path;
    // The error_code overload keeps the destructor from throwing; an empty Path, left when mkdtemp
    // failed, removes nothing.
    ~TFolder() {
        std::error_code ignored;
        if (!Path.empty()) std::filesystem::remove_all(Path, ignored);
    }
};

// Only an absolute TMPDIR is used; an unset or relative one falls back to /tmp, so the folder
// never depends on the server's working directory.
std::string TempBase() {
    const char* configured = std::getenv("TMPDIR");
    if (configured && configured[0] == '/') return configured;
    return "/tmp";
}

// Loops because write may take only part of the bytes; EINTR retries, while an error or a
// zero-byte write means failure.
bool WriteAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t now = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (now < 0 && errno == EINTR) continue;
        if (now <= 0) return false;
        written += static_cast<size_t>(now);
    }
    return true;
}

// Reads errno when called, so it must come straight after the failing call, before anything else
// can change errno.
std::string Failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Soft and hard limits are set alike, so the child cannot raise them again; a failing setrlimit is
// ignored.
void SetLimit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    setrlimit(resource, &limit);
}

// True only when all of text is one number within the range of T: an out-of-range value sets
// error, and trailing characters leave end short, so "12x" is refused.
template <class T>
bool WholeNumber(std::string_view text, T& value, int base = 10) {
    if (text.empty() || text.front() == '+') return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

TVerifierRun RunVerifier(const std::string& verifier, const std::string& recording,
                         const TVerifierLimits& limits, const std::atomic<bool>* cancelled) {
    TVerifierRun run;
    TFolder folder;
    // mkdtemp replaces the six X with a unique suffix, makes the folder with mode 0700 and writes
    // the name back into the string.
    std::string folderTemplate = TempBase() + "/coopward-verify-XXXXXX";
    if (!mkdtemp(folderTemplate.data())) {
        run.Problem = Failure("cannot make a folder for the recording");
        return run;
    }
    // Set only after mkdtemp succeeded, so every later return removes a folder this call made and
    // nothing else.
    folder.Path = folderTemplate;
    // Fixed names inside a folder only this process made: nothing of the upload names a path.
    const std::string file = folder.Path + "/recording.cwrp";
    const std::string scratch = folder.Path + "/tmp";
    {
        TFd out;
        // O_EXCL and O_NOFOLLOW make the open fail rather than reuse an existing file or follow a
        // link; O_CLOEXEC keeps this descriptor out of the verifier.
        out.Fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        // The data is synced before the verifier reads it, and the inner scope closes the
        // descriptor before the fork.
        if (out.Fd < 0 || !WriteAll(out.Fd, recording) || ::fsync(out.Fd) != 0) {
            run.Problem = Failure("cannot write the recording");
            return run;
        }
    }
    if (::mkdir(scratch.c_str(), 0700) != 0) {
        run.Problem = Failure("cannot make the verifier's folder");
        return run;
    }

    // Everything the child needs is made before the fork. It runs in its own folder: a path given
    // relative to the server's is made whole first.
    std::error_code unresolved;
    const std::string program = std::filesystem::absolute(verifier, unresolved).string();
    const std::string tmpdir = "TMPDIR=" + scratch;
    const std::string home = "HOME=" + scratch;
    const char* const argv[] = {program.c_str(), file.c_str(), nullptr};
    const char* const environment[] = {"PATH=/usr/bin:/bin", "LC_ALL=C", tmpdir.c_str(), home.c_str(),
                                       nullptr};
    // Rounded up to whole seconds for the CPU limit: 120000 ms gives 120, the limit becomes 121,
    // so the wall-clock deadline normally acts first.
    const auto wallSeconds = std::chrono::ceil<std::chrono::seconds>(limits.WallTime).count();
    // Each descriptor is held by a TFd, so every early return below closes the ones already
    // opened.
    TFd output[2], status[2], null;
    int pipeOutput[2], pipeStatus[2];
    // Both pipes are close-on-exec: the status pipe's write end closes at a successful exec, so
    // the parent reads end of file instead of an error number.
    if (::pipe2(pipeOutput, O_CLOEXEC) != 0) {
        run.Problem = Failure("cannot make a pipe");
        return run;
    }
    output[0].Fd = pipeOutput[0];
    output[1].Fd = pipeOutput[1];
    if (::pipe2(pipeStatus, O_CLOEXEC) != 0) {
        run.Problem = Failure("cannot make a pipe");
        return run;
    }
    status[0].Fd = pipeStatus[0];
    status[1].Fd = pipeStatus[1];
    null.Fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null.Fd < 0) {
        run.Problem = Failure("cannot open /dev/null");
        return run;
    }
    // The empty mask lets the child drop any signals the server blocks, which would otherwise be
    // inherited across the exec.
    sigset_t none;
    sigemptyset(&none);

    const pid_t pid = ::fork();
    if (pid < 0) {
        run.Problem = Failure("cannot fork");
        return run;
    }
    if (pid == 0) {
        // A group of its own, so that a kill takes anything it started; gone with the server.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::signal(SIGPIPE, SIG_DFL);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::dup2(null.Fd, 0);
        ::dup2(output[1].Fd, 1);
        ::dup2(null.Fd, 2);
        ::chdir(scratch.c_str());
        if (limits.AddressSpaceBytes > 0) SetLimit(RLIMIT_AS, static_cast<rlim_t>(limits.AddressSpaceBytes));
        SetLimit(RLIMIT_CPU, static_cast<rlim_t>(wallSeconds + 1));
        // 64 shifted left by 20 is 64 MiB, the largest file the verifier may write.
        SetLimit(RLIMIT_FSIZE, rlim_t{64} << 20);
        SetLimit(RLIMIT_CORE, 0);
        SetLimit(RLIMIT_NOFILE, 64);
        // Every other descriptor of the server (its sockets, the database) is closed by the exec;
        // the status pipe tells the server when the exec failed.
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        ::execve(argv[0], const_cast<char* const*>(argv), const_cast<char* const*>(environment));
        // errno is saved before write can change it; the parent reads exactly sizeof(int) bytes as
        // the exec error, and 127 is the exit status.
        const int error = errno;
        [[maybe_unused]] ssize_t ignored = ::write(status[1].Fd, &error, sizeof error);
        ::_exit(127);
    }
    // The parent drops its copies of the write ends; otherwise the output pipe would never reach
    // end of file and the status read would block forever.
    output[1].Close();
    status[1].Close();
    null.Close();

    // Blocks until the exec succeeds (the pipe closes and got is 0) or fails (the child's errno
    // arrives); any short read counts as a start.
    int execError = 0;
    ssize_t got = 0;
    do {
        got = ::read(status[0].Fd, &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof execError)) {
        ::waitpid(pid, nullptr, 0);
        run.Problem = "cannot run " + verifier + ": " + std::strerror(execError);
        return run;
    }
    run.Started = true;

    // The deadline starts after the exec, so setting up the child is not counted.
    const auto deadline = Clock::now() + limits.WallTime;
    // A negative pid signals the whole group the child made with setpgid, so processes it started
    // die too.
    auto kill = [&] { ::kill(-pid, SIGKILL); };
    bool killed = false;
    char buffer[4096];
    while (output[0].Fd >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            run.TimedOut = true;
            break;
        }
        if (cancelled && cancelled->load()) {
            run.Cancelled = true;
            break;
        }
        pollfd wait{output[0].Fd, POLLIN, 0};
        // Waits at most 100 ms, so cancellation and the deadline are checked at least that often;
        // with 30 ms left it waits 30.
        const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left, 100)));
        // A poll error ends reading without a kill; the wait loop below still bounds the child by
        // the deadline.
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const ssize_t now = ::read(output[0].Fd, buffer, sizeof buffer);
        if (now < 0 && errno == EINTR) continue;
        if (now <= 0) {
            output[0].Close();
            break;
        }
        // Checked before appending, so Output never exceeds MaxOutputBytes: with 4096, a child
        // printing 4097 bytes is stopped.
        if (run.Output.size() + static_cast<size_t>(now) > limits.MaxOutputBytes) {
            run.OutputTooLong = true;
            break;
        }
        run.Output.append(buffer, static_cast<size_t>(now));
    }
    if (run.TimedOut || run.OutputTooLong || run.Cancelled) {
        kill();
        killed = true;
    }
    // Its output has ended; it has until the deadline to end too.
    int wstatus = 0;
    for (;;) {
        // Without a kill, waitpid uses WNOHANG every 10 ms so cancellation and the deadline still
        // apply; after SIGKILL it blocks, as that signal cannot be caught.
        const pid_t ended = ::waitpid(pid, &wstatus, killed ? 0 : WNOHANG);
        if (ended == pid) break;
        if (ended < 0 && errno != EINTR) break;
        if (cancelled && cancelled->load()) {
            run.Cancelled = true;
            kill();
            killed = true;
            continue;
        }
        if (Clock::now() >= deadline) {
            run.TimedOut = true;
            kill();
            killed = true;
            continue;
        }
        ::usleep(10000);
    }
    if (WIFEXITED(wstatus)) run.ExitCode = WEXITSTATUS(wstatus);
    // ExitCode stays -1 when a signal ended the child.
    if (WIFSIGNALED(wstatus)) run.Signal = WTERMSIG(wstatus);
    return run;
}

// The output must be exactly six newline-ended lines, keyed in the order of Keys, with nothing
// after the sixth; "score 1200\n" gives values[2] = "1200".
std::optional<TVerifierReport> ParseVerifierReport(const std::string& output) {
    static constexpr std::string_view Keys[] = {"build ", "level ", "score ", "lives ", "frames ", "digest "};
    std::string_view rest(output);
    std::string_view values[6];
    for (size_t i = 0; i < 6; ++i) {
        const size_t end = rest.find('\n');
        if (end == std::string_view::npos || !rest.starts_with(Keys[i])) return std::nullopt;
        values[i] = rest.substr(Keys[i].size(), end - Keys[i].size());
        rest.remove_prefix(end + 1);
    }
    // Build must be non-empty printable ASCII, 0x20 to 0x7E, so it carries no control characters.
    if (!rest.empty() || values[0].empty()) return std::nullopt;
    for (char c : values[0]) {
        if (c < 0x20 || c > 0x7E) return std::nullopt;
    }
    TVerifierReport report;
    report.Build = values[0];
    if (!WholeNumber(values[1], report.Level) || !WholeNumber(values[2], report.Score) ||
        !WholeNumber(values[3], report.Lives) || !WholeNumber(values[4], report.Frames))
        return std::nullopt;
    // Exactly 16 lowercase hex digits, which fill a uint64_t; uppercase is refused even though
    // from_chars would take it.
    if (values[5].size() != 16 || values[5].find_first_not_of("0123456789abcdef") != std::string_view::npos ||
        !WholeNumber(values[5], report.Digest, 16))
        return std::nullopt;
    return report;
}

// Checks run in a fixed order: a timeout or too much output outranks the exit status, and the
// report is parsed only on exit 0; reason is cleared only on success.
bool JudgeRun(const TVerifierRun& run, int32_t rowScore, std::string& reason) {
    if (run.TimedOut) {
        reason = "did not end in time";
    } else if (run.OutputTooLong) {
        reason = "printed too much";
    } else if (run.Signal != 0) {
        reason = "ended by signal " + std::to_string(run.Signal);
    } else if (run.ExitCode == 2) {
        reason = "not a recording the verifier can play";
    } else if (run.ExitCode == 1) {
        reason = "the recording did not play to its end";
    } else if (run.ExitCode != 0) {
        reason = "the verifier ended with status " + std::to_string(run.ExitCode);
    } else if (const auto report = ParseVerifierReport(run.Output); !report) {
        reason = "the verifier's report does not read";
    } else if (report->Score != rowScore) {
        reason = "played to " + std::to_string(report->Score) + ", not " + std::to_string(rowScore);
    } else {
        reason.clear();
        return true;
    }
    return false;
}
