// coopward-scores: serves the version check, the submissions and the best-scores page until
// SIGTERM or SIGINT, then ends once every score it acknowledged is on disk.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <exception>
#include <iostream>
#include <memory>
#include <thread>

#include "server/address_limits.h"
#include "server/http_server.h"
#include "server/score_routes.h"
#include "server/score_store.h"
#include "server/server_options.h"
#include "server/verify_pool.h"

int main(int argc, char** argv) {
    TServerOptions options;
    std::string why;
    if (!ParseServerOptions(argc, argv, options, why)) {
        std::cerr << "coopward-scores: " << why << "\n" << ServerUsage << "\n";
        return 2;
    }

    // Before any thread starts, so that every thread inherits the mask and the signals come
    // only to the waiter below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<TScoreStore> store;
    try {
        store = OpenScoreStore(options.Store);
    } catch (const std::exception& error) {
        std::cerr << "coopward-scores: " << error.what() << "\n";
        return 1;
    }
    TRateLimits limits(options.VersionChecksPerSecond, options.SubmissionsPerSecond);
    TScoreRoutes routes(*store, limits, SecondsSince1970, &std::cerr);
    THttpServer server(routes, options.Http);
    uint16_t port = 0;
    try {
        port = server.Listen(options.Host, static_cast<uint16_t>(options.Port));
    } catch (const std::exception& error) {
        std::cerr << "coopward-scores: cannot listen on " << options.Host << ":" << options.Port << ": "
                  << error.what() << "\n";
        return 1;
    }
    if (options.Verify.Verifier.empty()) options.Verify.Verifier = VerifierBesideProgram();
    if (options.Verify.Workers > 0 && access(options.Verify.Verifier.c_str(), X_OK) != 0) {
        std::cerr << "coopward-scores: the verifier " << options.Verify.Verifier
                  << " cannot be run; recordings wait in the queue until it can\n";
    }
    std::unique_ptr<TVerifyPool> verifiers;
    if (options.Verify.Workers > 0)
        verifiers = std::make_unique<TVerifyPool>(*store, options.Verify, std::cerr);
    const bool v6 = options.Host.find(':') != std::string::npos;
    std::cout << "listening on " << (v6 ? "[" + options.Host + "]" : options.Host) << ":" << port
              << std::endl;

    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    server.Run();
    // Wakes the waiter when the serving ended without a signal.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    verifiers.reset();
    // The store writes what it holds before it goes; its answers reach no one any more, but
    // nothing it was given is lost.
    store.reset();
    std::cout << "stopped" << std::endl;
    return 0;
}
