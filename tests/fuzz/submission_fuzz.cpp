// The score server's reading of a submission, which anyone can send: the input as the encoded
// query value and as the decoded text. A decoding encodes back to the input, and every name and
// additional text the game can send (split from the input) reads back as it was sent.
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "online/score_codec.h"

namespace {

void ReadAsText(std::string_view text) {
    std::string why;
    const std::optional<TSubmission> read = ParseSubmissionText(text, why);
    FUZZ_CHECK(read.has_value() || !why.empty(), "a submission refused without a reason");
    if (read) FUZZ_CHECK(read->ServerValue.find('|') == std::string::npos, "a server value with a separator");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::optional<std::string> decoded = DecodeSubmission(input);
    if (decoded) {
        FUZZ_CHECK(decoded->size() == size / 8 * 5, "a decoding of the wrong length");
        FUZZ_CHECK(EncodeSubmission(*decoded) == input, "a decoding does not encode back to its input");
        ReadAsText(*decoded);
    }
    ReadAsText(input);

    // Name, additional text, server value and score as the game would send them. A name whose
    // scrambled bytes spell the score field is the one text that reads otherwise.
    const auto parts = SplitParts({data, size}, 4);
    if (parts.size() < 4) return 0;
    const std::string_view name = parts[0], addText = parts[1];
    std::string serverValue(parts[2]);
    std::erase(serverValue, '|');
    int32_t score = 0;
    std::memcpy(&score, parts[3].data(), std::min(sizeof score, parts[3].size()));
    if (Scramble(name).find("|score=") != std::string::npos) return 0;

    const std::string text = BuildSubmissionText(name, score, serverValue, addText);
    const std::optional<std::string> back = DecodeSubmission(EncodeSubmission(text));
    FUZZ_CHECK(back && *back == text, "the game's submission does not decode to its text");
    std::string why;
    const std::optional<TSubmission> read = ParseSubmissionText(*back, why);
    FUZZ_CHECK(read.has_value(), "the game's submission is refused: " + why);
    FUZZ_CHECK(read->Name == name && read->AddText == addText && read->ServerValue == serverValue &&
                   read->Score == score,
               "the game's submission reads back otherwise");
    return 0;
}
