// The server's HTTP side as a client on a raw socket sees it: requests behind one another on one
// connection, the limits of a request, the deadlines that close slow and idle connections
// without delaying anyone else, the caps per client, and a trusted proxy's client address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "score_server_fixture.h"

namespace {

using namespace std::chrono_literals;

class TRawClient {
public:
    TRawClient(uint16_t port, const char* from = "127.0.0.1") {
        Socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, from, &source.sin_addr);
        // The source port is left at zero, so the kernel picks it; only the address is fixed.
        bind(Socket, reinterpret_cast<sockaddr*>(&source), sizeof source);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        Connected = connect(Socket, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    ~TRawClient() { close(Socket); }

    bool Send(std::string_view bytes) {
        // MSG_NOSIGNAL turns a send on a connection the server has already closed into a failed
        // call instead of SIGPIPE ending the test process; Send is true only when one call takes
        // every byte.
        return send(Socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // What arrives until the server closes, until `answers` answers are whole, or until `wait`.
    std::string Receive(std::chrono::milliseconds wait, int answers = 1000) {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + wait;
        // Reading goes on while fewer than `answers` status lines have arrived or the last
        // answer's body is short; with the default of 1000 it in practice runs until the server
        // closes or the deadline passes.
        while (Count(got, "HTTP/1.1 ") < answers || !Whole(got)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{Socket, POLLIN, 0};
            // A poll timeout or error stops reading without setting Closed, so Closed means only
            // that recv saw the server end the connection (0) or fail.
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[65536];
            const ssize_t read = recv(Socket, buffer, sizeof buffer, 0);
            if (read <= 0) {
                Closed = true;
                break;
            }
            got.append(buffer, static_cast<size_t>(read));
        }
        return got;
    }

    bool Connected = false;
    bool Closed = false;

private:
    static int Count(const std::string& text, std::string_view what) {
        int count = 0;
        // Every occurrence counts, including one that happens to sit inside a body.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
        return count;
    }
    // The last answer's body is all there, by its Content-Length.
    static bool Whole(const std::string& text) {
        // Only the last answer is checked: with its header ending at index 100 and
        // "Content-Length: 20", the text is whole once it holds at least 124 bytes; stoul stops at
        // the "\r" after the digits, and an answer without Content-Length is never whole.
        const size_t head = text.rfind("HTTP/1.1 ");
        const size_t end = text.find("\r\n\r\n", head);
        const size_t length = text.find("Content-Length: ", head);
        if (head == std::string::npos || end == std::string::npos || length == std::string::npos)
            return false;
        return text.size() >= end + 4 + std::stoul(text.substr(length + 16));
    }

    int Socket = -1;
};

std::string Request(const std::string& target, const std::string& extra = "") {
    // `extra` must bring its own "\r\n" for each header line; the final "\r\n" ends the header
    // block.
    return "GET " + target + " HTTP/1.1\r\nHost: x\r\n" + extra + "\r\n";
}

const std::string Version = "/cgi/version.pl?version&prg=Coopward";
const std::string Page = "/cgi/version.pl?prg=Coopward&show&type=0";

// The three digits after "HTTP/1.1 " (offset 9); an answer of 12 bytes or fewer, such as nothing
// from a refused connection, gives -1.
int StatusOf(const std::string& answer) { return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : -1; }

}  // namespace

TEST_F(ScoreServerTest, RequestsSentTogetherAreAnsweredInOrderOnOneConnection) {
    Start();
    TRawClient client(Port);
    // All three requests go in one send, so the server must split them from one stream and answer
    // in the order they came.
    ASSERT_TRUE(client.Send(Request(Version) + Request(Page) + Request("/nowhere")));
    const std::string answers = client.Receive(5s, 3);
    const size_t version = answers.find("OK|coopward|1|scores|");
    const size_t page = answers.find("<!DOCTYPE html>");
    const size_t missing = answers.find("HTTP/1.1 404 Not Found");
    ASSERT_NE(version, std::string::npos) << answers;
    EXPECT_LT(version, page);
    EXPECT_LT(page, missing);
    EXPECT_FALSE(client.Closed);
}

TEST_F(ScoreServerTest, ARequestPastALimitIsRefusedAndItsConnectionClosed) {
    Start();
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"a header of 9 KiB", Request(Page, "X-Filler: " + std::string(9 * 1024, 'a') + "\r\n"), 431},
        {"a target of 3 KiB",
         Request("/cgi/version.pl?prg=Coopward&show&type=0&x=" + std::string(3 * 1024, 'a')), 414},
        {"a body of 5 KiB",
         "GET " + Page + " HTTP/1.1\r\nHost: x\r\nContent-Length: 5120\r\n\r\n" + std::string(5120, 'b'),
         413},
        {"a POST", "POST " + Page + " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 405},
        {"no HTTP at all", "HELLO THERE\r\n\r\n", 400},
    };
    // Each case gets a fresh connection, because a refused request is expected to close its own.
    for (const Case& c : cases) {
        TRawClient client(Port);
        client.Send(c.request);
        const std::string answer = client.Receive(5s);
        EXPECT_EQ(StatusOf(answer), c.status) << c.name;
        // The second read drains whatever follows and waits for the close that Closed records.
        client.Receive(2s);
        EXPECT_TRUE(client.Closed) << c.name;
    }
}

// A client that sends its header a byte at a time, or nothing at all, is closed at its deadline;
// meanwhile everyone else is answered at once.
TEST_F(ScoreServerTest, SlowAndIdleConnectionsAreClosedAtTheirDeadlinesAndDelayNobody) {
    // Short deadlines keep the test quick; the high per-client cap keeps the server from refusing
    // these 200-odd connections, which all come from 127.0.0.1.
    THttpSettings http;
    http.IdleTimeout = 600ms;
    http.HeaderTimeout = 400ms;
    http.MaxPerClient = 1000;
    Start(http);
    std::vector<std::unique_ptr<TRawClient>> idle;
    // These connections never send a byte and are to be closed by the idle timeout.
    for (int i = 0; i < 200; ++i) idle.push_back(std::make_unique<TRawClient>(Port));
    TRawClient slow(Port);
    const std::string request = Request(Page);
    const auto started = std::chrono::steady_clock::now();
    size_t sent = 0;
    // The 66-byte request at one byte per round of at least 50 ms would take over 3.3 s, far past
    // the 400 ms header deadline; the 3 s cap ends the loop even if sends keep succeeding, and the
    // check below then shows not every byte went out.
    while (sent < request.size() && std::chrono::steady_clock::now() - started < 3s) {
        if (!slow.Send(request.substr(sent++, 1))) break;
        // Each round a fresh client must be answered within 2 s while the slow and idle
        // connections are open.
        TRawClient other(Port);
        other.Send(Request(Version));
        EXPECT_EQ(StatusOf(other.Receive(2s)), 200);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_LT(sent, request.size()) << "the slow client was never stopped";
    slow.Receive(1s);
    EXPECT_TRUE(slow.Closed);
    for (auto& client : idle) {
        client->Receive(2s);
        EXPECT_TRUE(client->Closed);
    }
    // The server's own connection count can lag behind the clients seeing the close, so it is
    // polled for up to 2 s.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (Server->Connections() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(Server->Connections(), 0u);
}

TEST_F(ScoreServerTest, OneAddressHoldsOnlyItsShareOfConnections) {
    THttpSettings http;
    http.MaxPerClient = 3;
    Start(http);
    std::vector<std::unique_ptr<TRawClient>> held;
    for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<TRawClient>(Port));
    // Waiting for each answer makes sure all three connections are held before the fourth
    // connects.
    for (auto& client : held) {
        client->Send(Request(Version));
        EXPECT_EQ(StatusOf(client->Receive(2s, 1)), 200);
    }
    TRawClient fourth(Port);
    fourth.Send(Request(Version));
    // The fourth connection from the same address gets no answer at all, only a close.
    EXPECT_EQ(fourth.Receive(2s), "");
    EXPECT_TRUE(fourth.Closed);
    TRawClient elsewhere(Port, "127.0.0.2");
    elsewhere.Send(Request(Version));
    EXPECT_EQ(StatusOf(elsewhere.Receive(2s, 1)), 200);
}

// Limits count the client a trusted proxy names; anyone else's X-Forwarded-For is ignored.
TEST_F(ScoreServerTest, LimitsCountTheClientATrustedProxyNames) {
    THttpSettings http;
    http.TrustedProxies = {"127.0.0.2"};
    Start(http, 1, 0);  // bursts of 4 version checks
    // Five version checks go pipelined on one connection from `from`, and their statuses are
    // collected in the order they come back.
    auto statuses = [&](const char* from, const std::string& forwarded) {
        TRawClient client(Port, from);
        std::string requests;
        for (int i = 0; i < 5; ++i) requests += Request(Version, "X-Forwarded-For: " + forwarded + "\r\n");
        client.Send(requests);
        const std::string answers = client.Receive(5s, 5);
        std::vector<int> found;
        for (size_t at = answers.find("HTTP/1.1 "); at != std::string::npos;
             at = answers.find("HTTP/1.1 ", at + 1))
            found.push_back(std::stoi(answers.substr(at + 9, 3)));
        return found;
    };
    const std::vector<int> fourThenRefused{200, 200, 200, 200, 429};
    // Through the trusted proxy each named client gets its own burst of four, and a list of
    // addresses is counted as a client different from those used before.
    EXPECT_EQ(statuses("127.0.0.2", "127.198.100.1"), fourThenRefused);
    EXPECT_EQ(statuses("127.0.0.2", "127.10.0.1, 127.198.100.2"), fourThenRefused);
    // Untrusted: counted as 127.0.0.3 however it names itself.
    EXPECT_EQ(statuses("127.0.0.3", "127.198.100.3"), fourThenRefused);
    EXPECT_EQ(statuses("127.0.0.3", "127.198.100.4"), std::vector<int>(5, 429));
}
