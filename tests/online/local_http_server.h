// An HTTP server of a test's own on a loopback address (127.0.0.1 unless told) at a free port,
// serving on its own thread until the test ends; and a gate that holds a request until the test
// lets it go.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class TLocalHttpServer {
public:
    TLocalHttpServer() = default;
    ~TLocalHttpServer() { Stop(); }
    TLocalHttpServer(const TLocalHttpServer&) = delete;
    TLocalHttpServer& operator=(const TLocalHttpServer&) = delete;

    httplib::Server& Server() { return HttpServer; }
    // Binds to a free port of host and serves; the handlers must be set before.
    void Start(const std::string& host = "127.0.0.1");
    void Stop();
    int Port() const { return BoundPort; }
    std::string Base() const { return "http://" + Host + ":" + std::to_string(BoundPort); }

private:
    httplib::Server HttpServer;
    std::thread Serving;
    std::string Host;
    int BoundPort = -1;
};

// Closed until Open; a handler that waits on it answers only when the test allows.
class TGate {
public:
    void Open();
    // False when the gate stayed closed for the whole limit.
    bool WaitOpen(std::chrono::milliseconds limit);

private:
    std::mutex Lock;
    std::condition_variable Opened;
    bool IsOpen = false;
};
