// The submission text, its encoding and the version check's answer; the addend, the key and the
// alphabet come from the build so that the game and the score server agree on them.
#include "online/score_codec.h"

#include <array>
#include <charconv>

namespace {

constexpr unsigned ScrambleAddend = COOPWARD_SCRAMBLE_ADDEND;
constexpr char SubmissionKey = COOPWARD_SUBMISSION_KEY[0];
constexpr std::string_view Alphabet = COOPWARD_SUBMISSION_ALPHABET;
static_assert(Alphabet.size() == 32, "the alphabet gives one character to each 5-bit value");

constexpr std::string_view Head = "type=0|name=";
constexpr std::string_view ScoreLabel = "|score=";
constexpr std::string_view KeyLabel = "|key=";
constexpr std::string_view ServerValueLabel = "|p=";
constexpr std::string_view AddTextLabel = "|add=";
constexpr std::string_view ZeroTailLabel = "|z=";

std::string AddToEachByte(std::string_view text, unsigned addend) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>((static_cast<unsigned char>(c) + addend) % 256);
    return result;
}

// Takes label off the front of rest; false when rest does not begin with it.
bool Consume(std::string_view& rest, std::string_view label) {
    if (!rest.starts_with(label)) return false;
    rest.remove_prefix(label.size());
    return true;
}

// The text up to the next "|" (all of it when there is none), taken off the front of rest.
std::string_view TakeUntilBar(std::string_view& rest) {
    std::string_view field = rest.substr(0, rest.find('|'));
    rest.remove_prefix(field.size());
    return field;
}

std::optional<int32_t> ParseScore(std::string_view digits) {
    int32_t score = 0;
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, score);
    if (error != std::errc() || stop != end) return std::nullopt;
    return score;
}

// Reads "|score=…|key=…|p=…|add=…" from the front of fields into submission (all but the name).
bool ReadMiddleFields(std::string_view fields, TSubmission& submission, std::string& why) {
    if (!Consume(fields, ScoreLabel)) {
        why = "no score field";
        return false;
    }
    std::optional<int32_t> score = ParseScore(TakeUntilBar(fields));
    if (!score) {
        why = "the score is not a 32-bit decimal number";
        return false;
    }
    if (!Consume(fields, KeyLabel)) {
        why = "no key field after the score";
        return false;
    }
    if (TakeUntilBar(fields) != std::string_view(&SubmissionKey, 1)) {
        why = "the key is wrong";
        return false;
    }
    if (!Consume(fields, ServerValueLabel)) {
        why = "no server value field after the key";
        return false;
    }
    std::string_view serverValue = TakeUntilBar(fields);
    if (!Consume(fields, AddTextLabel)) {
        why = "no additional text field after the server value";
        return false;
    }
    submission.Score = *score;
    submission.ServerValue = std::string(serverValue);
    submission.AddText = Unscramble(fields);
    return true;
}

}  // namespace

std::string Scramble(std::string_view text) { return AddToEachByte(text, ScrambleAddend); }

std::string Unscramble(std::string_view text) { return AddToEachByte(text, 256 - ScrambleAddend); }

std::string BuildSubmissionText(std::string_view name, int32_t score, std::string_view serverValue,
                                std::string_view addText) {
    std::string text(Head);
    text += Scramble(name);
    text += ScoreLabel;
    text += std::to_string(score);
    text += KeyLabel;
    text += SubmissionKey;
    text += ServerValueLabel;
    text += serverValue;
    text += AddTextLabel;
    text += Scramble(addText);
    text += ZeroTailLabel;
    text.append((5 - text.size() % 5) % 5, '0');
    return text;
}

std::string EncodeSubmission(std::string_view text) {
    std::string bits;
    bits.reserve(text.size() * 8 + 4);
    for (char c : text) {
        for (int bit = 7; bit >= 0; --bit) bits += ((static_cast<unsigned char>(c) >> bit) & 1) ? '1' : '0';
    }
    bits.insert(0, (5 - bits.size() % 5) % 5, '0');
    std::string encoded;
    encoded.reserve(bits.size() / 5);
    for (size_t group = 0; group < bits.size(); group += 5) {
        unsigned value = 0;
        for (size_t bit = group; bit < group + 5; ++bit) value = value * 2 + (bits[bit] == '1');
        encoded += Alphabet[value];
    }
    return encoded;
}

std::optional<std::string> DecodeSubmission(std::string_view encoded) {
    if (encoded.size() % 8 != 0) return std::nullopt;
    std::array<int, 256> valueOf;
    valueOf.fill(-1);
    for (size_t value = 0; value < Alphabet.size(); ++value) {
        valueOf[static_cast<unsigned char>(Alphabet[value])] = static_cast<int>(value);
    }
    std::string text;
    text.reserve(encoded.size() / 8 * 5);
    unsigned buffer = 0;
    int bufferedBits = 0;
    for (char c : encoded) {
        int value = valueOf[static_cast<unsigned char>(c)];
        if (value < 0) return std::nullopt;
        buffer = (buffer << 5) | static_cast<unsigned>(value);
        bufferedBits += 5;
        if (bufferedBits >= 8) {
            bufferedBits -= 8;
            text += static_cast<char>((buffer >> bufferedBits) & 0xFF);
            buffer &= (1u << bufferedBits) - 1;
        }
    }
    return text;
}

std::optional<TSubmission> ParseSubmissionText(std::string_view text, std::string& why) {
    if (text.size() % 5 != 0) {
        why = "the length is not a multiple of 5";
        return std::nullopt;
    }
    if (!text.starts_with(Head)) {
        why = "it does not begin with the type and name fields";
        return std::nullopt;
    }
    // The zero tail holds no "|", so the last "|z=" is the real one even when the additional
    // text holds one.
    size_t tail = text.rfind(ZeroTailLabel);
    if (tail == std::string_view::npos || tail < Head.size()) {
        why = "no zero tail";
        return std::nullopt;
    }
    if (text.substr(tail + ZeroTailLabel.size()).find_first_not_of('0') != std::string_view::npos) {
        why = "the tail holds more than zeros";
        return std::nullopt;
    }
    // A scrambled name may hold any byte, "|" too, so each "|score=" in turn is tried as the end
    // of the name; the score, key and server value hold no "|", so the first that leads through
    // all the fields is the real one unless the name itself spells them all out.
    std::string_view body = text.substr(Head.size(), tail - Head.size());
    std::string firstWhy;
    for (size_t nameEnd = body.find(ScoreLabel); nameEnd != std::string_view::npos;
         nameEnd = body.find(ScoreLabel, nameEnd + 1)) {
        TSubmission submission;
        std::string candidateWhy;
        if (ReadMiddleFields(body.substr(nameEnd), submission, candidateWhy)) {
            submission.Name = Unscramble(body.substr(0, nameEnd));
            return submission;
        }
        if (firstWhy.empty()) firstWhy = candidateWhy;
    }
    why = firstWhy.empty() ? "no score field" : firstWhy;
    return std::nullopt;
}

bool VersionAccepted(std::string_view response) { return response.starts_with("OK"); }

std::string ServerValue(std::string_view response) {
    // Five times: the field is the text before the first "|", which is dropped with it; with no
    // "|" left the field is empty and the rest stays as it is.
    std::string_view rest = response;
    std::string_view field;
    for (int i = 0; i < 5; ++i) {
        size_t bar = rest.find('|');
        if (bar == std::string_view::npos) {
            field = {};
        } else {
            field = rest.substr(0, bar);
            rest.remove_prefix(bar + 1);
        }
    }
    return std::string(field);
}
