// The tests' own HTTP server and gate.
#include "local_http_server.h"

#include <stdexcept>

// bind_to_any_port returns the chosen port, or a value of 0 or less on failure. Start throws in
// that case and starts no thread.
void TLocalHttpServer::Start(const std::string& host) {
    Host = host;
    BoundPort = HttpServer.bind_to_any_port(host);
    if (BoundPort <= 0) throw std::runtime_error("no free port on " + host);
    // The thread blocks in listen_after_bind until stop is called.
    Serving = std::thread([this] { HttpServer.listen_after_bind(); });
    // Stopping works only once the server runs.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!HttpServer.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TLocalHttpServer::Stop() {
    // The joinable check makes Stop do nothing when Start never ran or Stop already ran, so the
    // destructor can call it again safely.
    if (!Serving.joinable()) return;
    HttpServer.stop();
    Serving.join();
}

void TGate::Open() {
    {
        std::lock_guard<std::mutex> guard(Lock);
        IsOpen = true;
    }
    // Notifies after the lock is released. The waiters then recheck IsOpen under the lock.
    Opened.notify_all();
}

bool TGate::WaitOpen(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> guard(Lock);
    // With the predicate, an already open gate returns true at once and spurious wakeups are
    // ignored. The result is the predicate's value when the wait ends.
    return Opened.wait_for(guard, limit, [this] { return IsOpen; });
}
