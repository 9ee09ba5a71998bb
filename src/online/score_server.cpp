// The score server's addresses; the build names the default server.
#include "online/score_server.h"

#include <cstdlib>

namespace {

// An address the game may send to: http or https, something after the scheme, and no spaces
// or control characters that would need escaping.
bool IsWebAddress(std::string_view address) {
    size_t schemeLength = 0;
    if (address.starts_with("http://")) {
        schemeLength = 7;
    } else if (address.starts_with("https://")) {
        schemeLength = 8;
    } else {
        return false;
    }
    if (address.size() == schemeLength || address[schemeLength] == '/') return false;
    for (char c : address) {
        auto code = static_cast<unsigned char>(c);
        // Codes up to 32 cover the space and the control characters, and 127 and above cover DEL
        // and every non-ASCII byte, so the address never needs escaping.
        if (code <= 32 || code >= 127) return false;
    }
    return true;
}

std::string WithoutTrailingSlashes(std::string address) {
    while (address.ends_with('/')) address.pop_back();
    return address;
}

}  // namespace

std::string ScoreServerBase() {
    const char* configured = std::getenv("COOPWARD_SCORE_SERVER");
    // A variable that fails the check is ignored without a message, and the build's address is
    // used.
    if (configured && IsWebAddress(configured)) return WithoutTrailingSlashes(configured);
    return WithoutTrailingSlashes(COOPWARD_SCORE_SERVER);
}

std::string VersionCheckAddress(std::string_view base) {
    return std::string(base) + "/cgi/version.pl?version&prg=Coopward";
}

std::string SubmissionAddress(std::string_view base, std::string_view encoded) {
    return std::string(base) + "/cgi/version.pl?hs&prg=Coopward&inf=" + std::string(encoded);
}

std::string RecordingUploadAddress(std::string_view base, std::string_view value) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string address = std::string(base) + "/cgi/recording?v=";
    for (char c : value) {
        const auto code = static_cast<unsigned char>(c);
        // The unreserved characters of a URI pass unchanged. Any other byte becomes "%" plus two
        // upper-case hex digits; for example, a space (0x20) becomes "%20".
        if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            address += c;
        } else {
            address += '%';
            address += Hex[code >> 4];
            address += Hex[code & 15];
        }
    }
    return address;
}

std::string OnlineTableAddress(std::string_view base) {
    return std::string(base) + "/cgi/version.pl?prg=Coopward&show&type=0";
}
