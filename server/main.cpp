// coopward-scores: serves the version check, the submissions and the best-scores page until
// SIGTERM or SIGINT.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <thread>

#include "server/score_routes.h"
#include "server/score_store.h"
#include "server/server_options.h"

namespace {

// Stops the server when a stop signal comes; the signals are blocked everywhere else, so they
// arrive only here, where stopping is an ordinary call.
void StopOnSignal(const sigset_t& stopSignals, httplib::Server& server,
                  const std::atomic<bool>& listenEnded) {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    // A signal just before listening began must still stop it.
    while (!listenEnded) {
        if (server.is_running()) {
            server.stop();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

int main(int argc, char** argv) {
    TServerOptions options;
    std::string why;
    if (!ParseServerOptions(argc, argv, options, why)) {
        std::cerr << "coopward-scores: " << why << "\n" << ServerUsage << "\n";
        return 2;
    }

    // Before any thread starts, so that every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<TScoreStore> store;
    try {
        store = std::make_unique<TScoreStore>(options.DatabasePath);
    } catch (const std::exception& error) {
        std::cerr << "coopward-scores: " << error.what() << "\n";
        return 1;
    }
    TScoreRoutes routes(*store, {}, &std::cerr);
    httplib::Server server;
    routes.Mount(server);

    int port = options.Port;
    if (port == 0) {
        port = server.bind_to_any_port(options.Host);
    } else if (!server.bind_to_port(options.Host, port)) {
        port = -1;
    }
    if (port <= 0) {
        std::cerr << "coopward-scores: cannot listen on " << options.Host << ":" << options.Port << "\n";
        return 1;
    }
    std::cout << "listening on " << options.Host << ":" << port << std::endl;

    std::atomic<bool> listenEnded{false};
    std::thread signalWaiter(StopOnSignal, std::cref(stopSignals), std::ref(server), std::cref(listenEnded));
    bool listened = server.listen_after_bind();
    listenEnded = true;
    // Wakes the waiter when listening ended without a signal.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    std::cout << "stopped" << std::endl;
    return listened ? 0 : 1;
}
