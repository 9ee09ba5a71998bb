// GET through libcurl: only http and https, no redirects, no signals, and a progress callback
// that ends the request as soon as the program asks.
#include "online/http_get.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

struct TBody {
    std::string Text;
    size_t MaxSize = 0;
};

size_t AppendBody(char* data, size_t size, size_t count, void* userData) {
    auto* body = static_cast<TBody*>(userData);
    size_t length = size * count;
    if (body->Text.size() + length > body->MaxSize) return 0;  // libcurl then fails the request
    body->Text.append(data, length);
    return length;
}

int StopWhenCancelled(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(userData)->load() ? 1 : 0;
}

struct TEasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

}  // namespace

void HttpStartUp() {
    static std::once_flag started;
    std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::optional<std::string> HttpGet(const std::string& address, const TConnLimits& limits,
                                   const std::atomic<bool>& cancelled) {
    if (cancelled) return std::nullopt;
    std::unique_ptr<CURL, TEasyDeleter> easy(curl_easy_init());
    if (!easy) return std::nullopt;
    CURL* handle = easy.get();
    TBody body{std::string(), limits.MaxBody};
    bool set =
        curl_easy_setopt(handle, CURLOPT_URL, address.c_str()) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        // A proxy from the environment never stands between the game and a server on
        // this machine.
        curl_easy_setopt(handle, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1") == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.Connect.count())) ==
            CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.Whole.count())) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_USERAGENT, "Coopward") == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, AppendBody) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, static_cast<void*>(&body)) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA,
                         static_cast<void*>(const_cast<std::atomic<bool>*>(&cancelled))) == CURLE_OK;
    if (!set || curl_easy_perform(handle) != CURLE_OK) return std::nullopt;
    long status = 0;
    if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status < 200 ||
        status > 299) {
        return std::nullopt;
    }
    return std::move(body.Text);
}
