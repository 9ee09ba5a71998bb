// The score server's HTTP/1.1 side, event-driven on Asio with Beast's parser: every connection
// costs a small object and a read buffer, however slow or idle it is, and nobody waits for it.
// A connection must begin each request within the idle timeout and finish it within the header
// timeout of its first byte; connections are capped in all and per client; answers leave in one
// write with TCP_NODELAY, and connections are kept alive between requests.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "server/address_limits.h"
#include "server/score_routes.h"

struct THttpSettings {
    int Threads = 0;  // 0: one for each core
    std::chrono::milliseconds IdleTimeout = std::chrono::seconds(20);
    std::chrono::milliseconds HeaderTimeout = std::chrono::seconds(5);
    size_t MaxConnections = 20000;
    size_t MaxPerClient = 64;
    std::set<std::string> TrustedProxies;  // addresses whose X-Forwarded-For names the client
    // An upload's body must be whole this long after its header.
    std::chrono::milliseconds UploadTimeout = std::chrono::seconds(60);
    // The bytes of all the uploads being read at once; past it, an upload is told to come back.
    size_t UploadBytesInFlight = 256u << 20;
};

// Limits of one request, past which it is refused.
inline constexpr size_t MaxHeaderBytes = 8 * 1024;  // 431
inline constexpr size_t MaxTargetBytes = 2 * 1024;  // 414
inline constexpr size_t MaxBodyBytes = 4 * 1024;    // 413, but for an upload of a recording

class THttpServer {
public:
    THttpServer(TScoreRoutes& routes, THttpSettings settings);
    ~THttpServer();
    THttpServer(const THttpServer&) = delete;
    THttpServer& operator=(const THttpServer&) = delete;

    // Binds and listens; returns the port (the one chosen, for port 0). Throws
    // std::system_error when the address cannot be had, a port in use among the reasons: two
    // servers never share a port.
    uint16_t Listen(const std::string& host, uint16_t port);
    // Serves on the network threads until Stop; returns once they have all ended.
    void Run();
    // From any thread: stops accepting and ends every connection.
    void Stop();
    // Connections open now.
    size_t Connections() const;

    // The listener, the connections and their counts; defined where the connections are.
    struct TState;

private:
    std::shared_ptr<TState> State;
};
