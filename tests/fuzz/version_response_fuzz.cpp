// The score server's answer to the version check, which the game does not control: whether it
// lets the submission through, and the value taken from it, which must travel in the submission
// and come out on the server's side as it went in.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "online/score_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view response(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(VersionAccepted(response) == response.starts_with("OK"), "the version check's answer misread");
    const std::string value = ServerValue(response);
    FUZZ_CHECK(value.find('|') == std::string::npos, "the server value holds a field separator");
    FUZZ_CHECK(response.find(value) != std::string_view::npos, "the server value is not in the answer");

    const std::string text = BuildSubmissionText("Rooster", 4321, value, "Farm 7");
    FUZZ_CHECK(text.size() % 5 == 0, "the submission text is not a multiple of five long");
    const std::optional<std::string> decoded = DecodeSubmission(EncodeSubmission(text));
    FUZZ_CHECK(decoded && *decoded == text, "the submission does not decode to its text");
    std::string why;
    const std::optional<TSubmission> read = ParseSubmissionText(*decoded, why);
    FUZZ_CHECK(read.has_value(), "the game's own submission is refused: " + why);
    FUZZ_CHECK(read->Name == "Rooster" && read->Score == 4321 && read->AddText == "Farm 7" &&
                   read->ServerValue == value,
               "the game's own submission reads back otherwise");
    return 0;
}
