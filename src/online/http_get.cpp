// GET and POST through libcurl: only http and https, no redirects, no signals, and a progress callback
// that ends the request as soon as the program asks.
//
// On Linux libcurl is loaded with the first submission rather than with the program: with the
// libraries it brings (TLS, Kerberos, LDAP, SSH...) it took some 15 ms of every start before
// the first picture. On Windows the program links it as before, so that the game's folder
// holds its DLL.
#include "online/http_get.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/platform.h"

namespace {

struct TCurlCalls {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

#ifndef _WIN32
template <typename Call>
bool Bind(void* library, const char* name, Call& call) {
    call = reinterpret_cast<Call>(Platform::LibrarySymbol(library, name));
    return call != nullptr;
}
#endif

// Null when libcurl cannot be loaded: every request then fails.
const TCurlCalls* BindCurl() {
    static TCurlCalls calls;
#ifdef _WIN32
    calls = {&curl_global_init,  &curl_easy_init,    &curl_easy_setopt,  &curl_easy_perform,
             &curl_easy_getinfo, &curl_easy_cleanup, &curl_slist_append, &curl_slist_free_all};
    return &calls;
#else
    // Never unloaded: its global state lives as long as the program.
    void* library = Platform::LibraryOpen("libcurl.so.4");
    if (!library) return nullptr;
    const bool bound = Bind(library, "curl_global_init", calls.global_init) &&
                       Bind(library, "curl_easy_init", calls.easy_init) &&
                       Bind(library, "curl_easy_setopt", calls.easy_setopt) &&
                       Bind(library, "curl_easy_perform", calls.easy_perform) &&
                       Bind(library, "curl_easy_getinfo", calls.easy_getinfo) &&
                       Bind(library, "curl_easy_cleanup", calls.easy_cleanup) &&
                       Bind(library, "curl_slist_append", calls.slist_append) &&
                       Bind(library, "curl_slist_free_all", calls.slist_free_all);
    return bound ? &calls : nullptr;
#endif
}

const TCurlCalls* Curl = nullptr;  // set by HttpStartUp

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
    void operator()(CURL* easy) const { Curl->easy_cleanup(easy); }
};

struct TListDeleter {
    void operator()(curl_slist* list) const { Curl->slist_free_all(list); }
};

}  // namespace

void HttpStartUp() {
    static std::once_flag started;
    std::call_once(started, [] {
        Curl = BindCurl();
        if (Curl) Curl->global_init(CURL_GLOBAL_DEFAULT);
    });
}

namespace {

// One request: a GET, or a POST of *body with its content type.
std::optional<std::string> Perform(const std::string& address, const std::string* body,
                                   const char* contentType, const TConnLimits& limits,
                                   const std::atomic<bool>& cancelled) {
    if (cancelled || !Curl) return std::nullopt;
    std::unique_ptr<CURL, TEasyDeleter> easy(Curl->easy_init());
    if (!easy) return std::nullopt;
    CURL* handle = easy.get();
    TBody answer{std::string(), limits.MaxBody};
    bool set =
        Curl->easy_setopt(handle, CURLOPT_URL, address.c_str()) == CURLE_OK &&
        Curl->easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        Curl->easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        Curl->easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
        Curl->easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        // A proxy from the environment never stands between the game and a server on
        // this machine.
        Curl->easy_setopt(handle, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1") == CURLE_OK &&
        Curl->easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.Connect.count())) ==
            CURLE_OK &&
        Curl->easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.Whole.count())) == CURLE_OK &&
        Curl->easy_setopt(handle, CURLOPT_USERAGENT, "Coopward") == CURLE_OK &&
        Curl->easy_setopt(handle, CURLOPT_WRITEFUNCTION, AppendBody) == CURLE_OK &&
        Curl->easy_setopt(handle, CURLOPT_WRITEDATA, static_cast<void*>(&answer)) == CURLE_OK &&
        Curl->easy_setopt(handle, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
        Curl->easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled) == CURLE_OK &&
        Curl->easy_setopt(handle, CURLOPT_XFERINFODATA,
                          static_cast<void*>(const_cast<std::atomic<bool>*>(&cancelled))) == CURLE_OK;
    std::unique_ptr<curl_slist, TListDeleter> headers;
    if (set && body) {
        // The whole body goes at once, without waiting for a "100 Continue" first.
        const std::string type = std::string("Content-Type: ") + contentType;
        for (const char* header : {type.c_str(), "Expect:"}) {
            curl_slist* longer = Curl->slist_append(headers.get(), header);
            if (!longer) return std::nullopt;
            static_cast<void>(headers.release());
            headers.reset(longer);
        }
        set = Curl->easy_setopt(handle, CURLOPT_POST, 1L) == CURLE_OK &&
              Curl->easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size())) ==
                  CURLE_OK &&
              Curl->easy_setopt(handle, CURLOPT_POSTFIELDS, body->data()) == CURLE_OK &&
              Curl->easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK;
    }
    if (!set || Curl->easy_perform(handle) != CURLE_OK) return std::nullopt;
    long status = 0;
    if (Curl->easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status < 200 ||
        status > 299) {
        return std::nullopt;
    }
    return std::move(answer.Text);
}

}  // namespace

std::optional<std::string> HttpGet(const std::string& address, const TConnLimits& limits,
                                   const std::atomic<bool>& cancelled) {
    return Perform(address, nullptr, nullptr, limits, cancelled);
}

std::optional<std::string> HttpPost(const std::string& address, const std::string& body,
                                    const std::string& contentType, const TConnLimits& limits,
                                    const std::atomic<bool>& cancelled) {
    return Perform(address, &body, contentType.c_str(), limits, cancelled);
}
