// Whole score submissions against a running score server, as fast as it takes them: each thread
// keeps one connection alive from a loopback address of its own and repeats the game's exchange,
// a version check for a one-time value and then the submission carrying it, encoded as the game
// encodes it. Prints the submissions accepted per second and the answers by status.
//
// Usage: submission_load PORT [THREADS] [SECONDS]   (defaults: 64 threads, 10 seconds)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench_clock.h"
#include "online/score_codec.h"

namespace {

// The version check the game makes; the body of its answer carries the one-time value that
// ServerValue reads out for the submission that follows.
constexpr const char* VersionTarget = "/cgi/version.pl?version&prg=Coopward";
// The encoded submission is appended straight after inf=, with no further escaping here.
constexpr const char* SubmissionTarget = "/cgi/version.pl?hs&prg=Coopward&inf=";

// Answers by status; 0 counts a connection that failed or closed before its answer.
struct TCounts {
    // Indexed by HTTP status from 1 to 599, with slot 0 for failures; atomics because every thread
    // adds into the same two arrays.
    std::array<std::atomic<long>, 600> Versions{};
    std::array<std::atomic<long>, 600> Submissions{};
};

// One keep-alive HTTP/1.1 client socket. It opens on the first Get and opens again after any
// failure or a Connection: close answer. Buffer holds the bytes read past the last answer.
class TConnection {
public:
    TConnection(int port, in_addr source) : Port(port), Source(source) {}
    ~TConnection() { Close(); }

    // The status of a GET of target (0 when the connection failed); body gets the answer's body.
    int Get(const std::string& target, std::string& body) {
        // A closed connection is opened again here, so a failed exchange costs only that one
        // request.
        if (Fd < 0 && !Open()) return 0;
        std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        if (!WriteAll(request)) return Fail();
        size_t end;
        // Reads until the blank line that ends the header; any bytes after it stay in Buffer as
        // the start of the body.
        while ((end = Buffer.find("\r\n\r\n")) == std::string::npos) {
            if (!ReadMore()) return Fail();
        }
        // head keeps the CRLF of its last line, so the field loop below finds an end for every
        // line.
        std::string head = Buffer.substr(0, end + 2);
        Buffer.erase(0, end + 4);
        if (head.size() < 12 || head.compare(0, 5, "HTTP/") != 0) return Fail();
        // The status begins at offset 9, after "HTTP/1.1 "; atoi reads 200 from "HTTP/1.1 200 OK".
        int status = std::atoi(head.c_str() + 9);
        // A status outside 1 to 599 counts as a failure, so it can never index past the 600 slots
        // of TCounts.
        if (status <= 0 || status >= 600) return Fail();
        size_t length = 0;
        bool close = false;
        // Field names are lowercased before matching because HTTP names ignore case; with no
        // Content-Length the body is taken as empty.
        for (size_t line = head.find("\r\n") + 2; line < head.size();) {
            size_t next = head.find("\r\n", line);
            std::string field = head.substr(line, next - line);
            for (char& c : field) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (field.rfind("content-length:", 0) == 0)
                length = std::strtoul(field.c_str() + 15, nullptr, 10);
            if (field.rfind("connection:", 0) == 0 && field.find("close") != std::string::npos) close = true;
            line = next + 2;
        }
        // Waits for exactly length body bytes; anything beyond them is the next answer's start and
        // stays buffered.
        while (Buffer.size() < length) {
            if (!ReadMore()) return Fail();
        }
        body = Buffer.substr(0, length);
        Buffer.erase(0, length);
        if (close) Close();
        return status;
    }

private:
    bool Open() {
        Fd = socket(AF_INET, SOCK_STREAM, 0);
        if (Fd < 0) return false;
        int one = 1;
        setsockopt(Fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr = Source;
        // Binding the source before connect makes the server see this thread's own loopback
        // address; Fail closes the socket and yields 0, so this returns false.
        if (bind(Fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return Fail() != 0;
        address.sin_port = htons(static_cast<uint16_t>(Port));
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        if (connect(Fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return Fail() != 0;
        return true;
    }

    bool WriteAll(const std::string& data) {
        for (size_t sent = 0; sent < data.size();) {
            // MSG_NOSIGNAL turns a write to a peer that has closed into an error return instead of
            // a SIGPIPE.
            ssize_t written = send(Fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (written <= 0) return false;
            sent += static_cast<size_t>(written);
        }
        return true;
    }

    bool ReadMore() {
        char chunk[8192];
        ssize_t got = recv(Fd, chunk, sizeof chunk, 0);
        if (got <= 0) return false;
        Buffer.append(chunk, static_cast<size_t>(got));
        return true;
    }

    int Fail() {
        Close();
        return 0;
    }

    void Close() {
        if (Fd >= 0) close(Fd);
        Fd = -1;
        // Dropping the buffer discards any half-read answer, so the next connection starts clean.
        Buffer.clear();
    }

    const int Port;
    const in_addr Source;
    int Fd = -1;
    std::string Buffer;
};

void Submit(int port, int index, double until, TCounts& counts) {
    // An address for each thread: the server limits what one address holds and sends.
    in_addr source{};
    source.s_addr = htonl((127u << 24) | (5u << 16) | (static_cast<uint32_t>(1 + index / 250) << 8) |
                          static_cast<uint32_t>(1 + index % 250));
    TConnection connection(port, source);
    std::string body;
    // Scores step by 1000 from the thread's index, so with at most 1000 threads no two threads
    // ever submit the same score.
    for (int32_t score = index; WallSeconds() < until; score += 1000) {
        int status = connection.Get(VersionTarget, body);
        counts.Versions[static_cast<size_t>(status)]++;
        if (status != 200) {
            // After a failed connection the thread waits 10 ms before trying again, rather than
            // spinning on connect; any other non-200 answer is retried at once.
            if (status == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // The one-time value from this very version check goes into the submission, as the game's
        // exchange requires.
        std::string encoded = EncodeSubmission(BuildSubmissionText("Bench", score, ServerValue(body), ""));
        // Slot 0 when the submission's connection failed.
        counts.Submissions[static_cast<size_t>(connection.Get(SubmissionTarget + encoded, body))]++;
    }
}

// Prints only the statuses that occurred, for example "submissions: 200 x 5120 429 x 12".
void PrintCounts(const char* what, const std::array<std::atomic<long>, 600>& counts) {
    std::printf("%s:", what);
    for (size_t status = 0; status < counts.size(); ++status) {
        if (counts[status] == 0) continue;
        if (status == 0) {
            std::printf(" failed x %ld", counts[status].load());
        } else {
            std::printf(" %zu x %ld", status, counts[status].load());
        }
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: submission_load PORT [THREADS] [SECONDS]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int threads = argc > 2 ? std::atoi(argv[2]) : 64;
    const double seconds = argc > 3 ? std::atof(argv[3]) : 10;
    if (port <= 0 || port > 65535 || threads <= 0 || threads > 10000 || seconds <= 0) {
        std::fprintf(stderr, "usage: submission_load PORT [THREADS] [SECONDS]\n");
        return 2;
    }
    TCounts counts;
    const double started = WallSeconds();
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(Submit, port, i, started + seconds, std::ref(counts));
    for (std::thread& thread : pool) thread.join();
    const double elapsed = WallSeconds() - started;
    std::printf("%d threads, %.1f s\n", threads, elapsed);
    PrintCounts("version checks", counts.Versions);
    PrintCounts("submissions", counts.Submissions);
    // Only answers of 200 count as accepted.
    std::printf("accepted submissions/s: %.0f\n",
                static_cast<double>(counts.Submissions[200].load()) / elapsed);
    return 0;
}
