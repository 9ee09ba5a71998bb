// One GET or POST request for the submission worker, bounded in time and size and cancellable.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

struct TConnLimits {
    std::chrono::milliseconds Connect{5000};  // to open the connection
    std::chrono::milliseconds Whole{15000};   // for the whole request, connection included
    size_t MaxBody = 64 * 1024;               // a longer answer is a failed request
};

// Readies the HTTP library for the whole program; safe to call more than once, but the first
// call must come before any request and from a thread that starts the workers.
void HttpStartUp();

// The body of a 2xx answer; nullopt when the request failed in any way: no connection, an
// HTTP error or a redirect, a limit run out, an answer too long, or cancelled set.
std::optional<std::string> HttpGet(const std::string& address, const TConnLimits& limits,
                                   const std::atomic<bool>& cancelled);

// POSTs body, of contentType, to address; the answer as HttpGet's, under the same limits.
std::optional<std::string> HttpPost(const std::string& address, const std::string& body,
                                    const std::string& contentType, const TConnLimits& limits,
                                    const std::atomic<bool>& cancelled);
