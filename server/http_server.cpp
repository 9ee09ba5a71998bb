// Connections as small objects on Asio strands: each waits for its next request, reads it with
// Beast's parser under a deadline, hands it to the routes and writes the answer in one go.
#include "server/http_server.h"

#include <arpa/inet.h>
#include <sys/resource.h>

#include <array>
#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <optional>
#include <thread>
#include <vector>

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Unknown";
    }
}

TAnswer Plain(int status, const char* text, int retryAfter = 0) {
    return {status, "text/plain", std::make_shared<const std::string>(text), retryAfter, {}};
}

// The last address in an X-Forwarded-For: the one the proxy itself added.
std::optional<std::string> ForwardedClient(std::string_view forwarded) {
    const size_t comma = forwarded.rfind(',');
    std::string_view last = comma == std::string_view::npos ? forwarded : forwarded.substr(comma + 1);
    while (!last.empty() && (last.front() == ' ' || last.front() == '\t')) last.remove_prefix(1);
    while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) last.remove_suffix(1);
    std::string address(last);
    unsigned char bytes[sizeof(in6_addr)];
    if (inet_pton(AF_INET, address.c_str(), bytes) == 1 || inet_pton(AF_INET6, address.c_str(), bytes) == 1)
        return address;
    return std::nullopt;
}

// The open-file limit raised as far as this process may, so that connections, not descriptors,
// are what the caps count; returns how many descriptors there are to spend.
size_t RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? size_t{1} << 20 : static_cast<size_t>(limit.rlim_cur);
}

}  // namespace

struct THttpServer::TState {
    TState(TScoreRoutes& routes, THttpSettings settings)
        : Routes(routes),
          Settings(std::move(settings)),
          Counts(Settings.MaxConnections, Settings.MaxPerClient),
          Io(ThreadCount()) {}

    int ThreadCount() const {
        if (Settings.Threads > 0) return Settings.Threads;
        return std::max(1u, std::thread::hardware_concurrency());
    }

    void Accept();

    TScoreRoutes& Routes;
    const THttpSettings Settings;
    TConnectionCounts Counts;
    // Destroyed after the acceptor and before the counts: the connections its unfinished handlers
    // still hold take themselves off the counts as they go.
    net::io_context Io;
    tcp::acceptor Acceptor{Io};
    net::steady_timer AcceptPause{Io};
    std::atomic<bool> Stopped{false};
    std::atomic<size_t> UploadBytes{0};  // of the uploads being read now
};

namespace {

class TConnection : public std::enable_shared_from_this<TConnection> {
public:
    TConnection(tcp::socket socket, THttpServer::TState& server, std::string peer, std::string countedAs,
                bool proxy)
        : Server(server),
          Stream(std::move(socket)),
          Peer(std::move(peer)),
          CountedAs(std::move(countedAs)),
          Proxy(proxy) {}

    ~TConnection() {
        ReleaseUpload();
        Server.Counts.Close(CountedAs, Proxy);
    }

    void Start() {
        net::dispatch(Stream.get_executor(), [self = shared_from_this()] { self->WaitForRequest(); });
    }

private:
    // Until the next request's first byte, under the idle timeout; a request already in the
    // buffer (sent right behind the last) is read at once.
    void WaitForRequest() {
        if (Buffer.size() > 0) return ReadRequest();
        Stream.expires_after(Server.Settings.IdleTimeout);
        Stream.async_read_some(Buffer.prepare(1024),
                               [self = shared_from_this()](beast::error_code error, size_t bytes) {
                                   if (error) return self->Close();
                                   self->Buffer.commit(bytes);
                                   self->ReadRequest();
                               });
    }

    // The whole request within the header timeout of its first byte; an upload's body within the
    // upload timeout of its header.
    void ReadRequest() {
        Parser.emplace();
        Parser->header_limit(static_cast<std::uint32_t>(MaxHeaderBytes));
        // The largest body anything takes, checked against a stated length as the header ends;
        // each request's own limit is set once its header has been read.
        Parser->body_limit(TScoreRoutes::MaxRecordingBytes);
        Stream.expires_after(Server.Settings.HeaderTimeout);
        http::async_read_header(
            Stream, Buffer, *Parser,
            [self = shared_from_this()](beast::error_code error, size_t) { self->OnHeader(error); });
    }

    void OnHeader(beast::error_code error) {
        if (error) return OnRequest(error);
        const auto& request = Parser->get();
        const std::string_view target(request.target().data(), request.target().size());
        const bool upload = request.method() == http::verb::post &&
                            target.substr(0, target.find('?')) == TScoreRoutes::RecordingPath;
        if (request.method() != http::verb::get && !upload) {
            KeepAlive = false;
            return Write(Plain(405, "only GET is served here, and POST of a recording\n"));
        }
        if (!upload) {
            const auto length = Parser->content_length();
            if (length && *length > MaxBodyBytes) return Refuse(413, "the request's body is too long\n");
            Parser->body_limit(MaxBodyBytes);
        } else {
            if (target.size() > MaxTargetBytes) return Refuse(414, "the request's target is too long\n");
            int retryAfter = 0;
            if (!Server.Routes.AdmitUpload(ClientKey(Client(request)), retryAfter)) {
                KeepAlive = false;
                return Write(Plain(429, "too many uploads from one address\n", retryAfter));
            }
            // What the upload may cost is held from now until it is answered.
            const auto length = Parser->content_length();
            UploadHeld = length ? static_cast<size_t>(*length) : TScoreRoutes::MaxRecordingBytes;
            if (Server.UploadBytes.fetch_add(UploadHeld) + UploadHeld > Server.Settings.UploadBytesInFlight) {
                KeepAlive = false;
                return Write(Plain(503, "too many uploads at once\n", 5));
            }
            Stream.expires_after(Server.Settings.UploadTimeout);
        }
        http::async_read(
            Stream, Buffer, *Parser,
            [self = shared_from_this()](beast::error_code readError, size_t) { self->OnRequest(readError); });
    }

    // The client a request is from: the peer, or the one a trusted proxy names.
    std::string Client(const http::request<http::string_body>& request) const {
        if (Proxy) {
            const auto forwarded = request.find("X-Forwarded-For");
            if (forwarded != request.end()) {
                if (auto named = ForwardedClient({forwarded->value().data(), forwarded->value().size()}))
                    return *named;
            }
        }
        return Peer;
    }

    void ReleaseUpload() {
        if (UploadHeld) Server.UploadBytes.fetch_sub(UploadHeld);
        UploadHeld = 0;
    }

    void OnRequest(beast::error_code error) {
        if (error == http::error::header_limit) {
            // A request line that alone passes the limit is a target too long.
            const auto data = Buffer.data();
            const std::string_view read(static_cast<const char*>(data.data()), data.size());
            if (read.find("\r\n") == std::string_view::npos)
                return Refuse(414, "the request's target is too long\n");
            return Refuse(431, "the request's header is too long\n");
        }
        if (error == http::error::body_limit) return Refuse(413, "the request's body is too long\n");
        if (error) {
            // A request that broke off, timed out or came to an end is not answered; one that
            // does not read as HTTP is.
            if (error.category() == http::make_error_code(http::error::bad_target).category() &&
                error != http::error::end_of_stream && error != http::error::partial_message)
                return Refuse(400, "the request does not read as HTTP/1.1\n");
            return Close();
        }
        auto& request = Parser->get();
        KeepAlive = request.keep_alive();
        HttpOne = request.version() == 10;
        const auto target = request.target();
        if (target.size() > MaxTargetBytes) return Refuse(414, "the request's target is too long\n");
        const std::string client = ClientKey(Client(request));
        auto reply = [self = shared_from_this()](TAnswer answer) {
            auto executor = self->Stream.get_executor();
            net::dispatch(executor, [self = std::move(self), answer = std::move(answer)]() mutable {
                self->Write(std::move(answer));
            });
        };
        if (request.method() == http::verb::post) {
            return Server.Routes.HandlePost({target.data(), target.size()}, client, std::move(request.body()),
                                            std::move(reply));
        }
        Server.Routes.Handle({target.data(), target.size()}, client, std::move(reply));
    }

    void Refuse(int status, const char* why) {
        KeepAlive = false;
        Write(Plain(status, why));
    }

    // The head and the body in one write; the client has the header timeout to take them.
    void Write(TAnswer answer) {
        ReleaseUpload();
        Body = answer.Body ? std::move(answer.Body) : std::make_shared<const std::string>();
        Head = "HTTP/1.1 ";
        Head += std::to_string(answer.Status);
        Head += ' ';
        Head += Reason(answer.Status);
        Head += "\r\nContent-Type: ";
        Head += answer.ContentType;
        Head += "\r\nContent-Length: ";
        Head += std::to_string(Body->size());
        Head += "\r\nCache-Control: no-store\r\n";
        if (answer.RetryAfter > 0) Head += "Retry-After: " + std::to_string(answer.RetryAfter) + "\r\n";
        // The routes make the name from digits alone.
        if (!answer.Attachment.empty())
            Head += "Content-Disposition: attachment; filename=\"" + answer.Attachment + "\"\r\n";
        if (!KeepAlive) {
            Head += "Connection: close\r\n";
        } else if (HttpOne) {
            Head += "Connection: keep-alive\r\n";
        }
        Head += "\r\n";
        Stream.expires_after(Server.Settings.HeaderTimeout);
        const std::array<net::const_buffer, 2> buffers{net::buffer(Head), net::buffer(*Body)};
        net::async_write(Stream, buffers, [self = shared_from_this()](beast::error_code error, size_t) {
            if (error || !self->KeepAlive) return self->Close();
            self->Parser.reset();
            self->Body.reset();
            self->WaitForRequest();
        });
    }

    void Close() {
        beast::error_code ignored;
        Stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        Stream.close();
    }

    THttpServer::TState& Server;
    beast::tcp_stream Stream;
    beast::flat_buffer Buffer;
    std::optional<http::request_parser<http::string_body>> Parser;
    std::string Head;
    std::shared_ptr<const std::string> Body;
    const std::string Peer;
    const std::string CountedAs;
    const bool Proxy;
    bool KeepAlive = false;
    bool HttpOne = false;
    size_t UploadHeld = 0;  // of the server's upload bytes
};

}  // namespace

void THttpServer::TState::Accept() {
    Acceptor.async_accept(net::make_strand(Io), [this](beast::error_code error, tcp::socket socket) {
        if (Stopped || !Acceptor.is_open()) return;
        if (error == net::error::no_descriptors || error == net::error::no_buffer_space ||
            error == boost::system::errc::too_many_files_open_in_system) {
            // Out of descriptors: the next accept waits a moment instead of spinning.
            AcceptPause.expires_after(std::chrono::milliseconds(50));
            AcceptPause.async_wait([this](beast::error_code) {
                if (!Stopped) Accept();
            });
            return;
        }
        if (!error) {
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            const auto endpoint = socket.remote_endpoint(ignored);
            if (!ignored) {
                std::string peer = endpoint.address().to_string();
                const bool proxy = Settings.TrustedProxies.contains(peer);
                std::string countedAs = ClientKey(peer);
                if (Counts.Open(countedAs, proxy)) {
                    std::make_shared<TConnection>(std::move(socket), *this, std::move(peer),
                                                  std::move(countedAs), proxy)
                        ->Start();
                }
                // Over a cap the socket closes here, unanswered: answering would cost what the
                // cap is there to save.
            }
        }
        Accept();
    });
}

THttpServer::THttpServer(TScoreRoutes& routes, THttpSettings settings) {
    const size_t descriptors = RaiseOpenFileLimit();
    if (descriptors > 64) settings.MaxConnections = std::min(settings.MaxConnections, descriptors - 64);
    State = std::make_shared<TState>(routes, std::move(settings));
}

THttpServer::~THttpServer() { Stop(); }

uint16_t THttpServer::Listen(const std::string& host, uint16_t port) {
    tcp::resolver resolver(State->Io);
    const auto found =
        resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service);
    const tcp::endpoint endpoint = found.begin()->endpoint();
    tcp::acceptor& acceptor = State->Acceptor;
    acceptor.open(endpoint.protocol());
    // SO_REUSEADDR only: a restart may bind at once, but a second server on a port in use fails.
    acceptor.set_option(net::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(net::socket_base::max_listen_connections);
    State->Accept();
    return acceptor.local_endpoint().port();
}

void THttpServer::Run() {
    std::vector<std::thread> helpers;
    for (int i = 1; i < State->ThreadCount(); ++i) helpers.emplace_back([this] { State->Io.run(); });
    State->Io.run();
    for (std::thread& helper : helpers) helper.join();
}

void THttpServer::Stop() {
    if (State->Stopped.exchange(true)) return;
    net::post(State->Io, [state = State.get()] {
        beast::error_code ignored;
        state->Acceptor.close(ignored);
        state->AcceptPause.cancel();
    });
    State->Io.stop();
}

size_t THttpServer::Connections() const { return State->Counts.Open(); }
