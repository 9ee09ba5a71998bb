// The submission text, its 5-bit encoding and the version check's answer, in tables of texts.
#include "online/score_codec.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// The alphabet and key come from build macros, so the tests build their expectations from them
// instead of spelling the values out. Key is the key's first character.
constexpr std::string_view Alphabet = COOPWARD_SUBMISSION_ALPHABET;
constexpr char Key = COOPWARD_SUBMISSION_KEY[0];

// Every byte value from 0 to 255, in order.
std::string AllBytes() {
    std::string bytes;
    for (int code = 0; code < 256; ++code) bytes += static_cast<char>(code);
    return bytes;
}

}  // namespace

// Scramble adds one fixed addend, modulo 256, to each byte. Byte 0 becomes the addend itself, so
// the first scrambled byte reveals it; byte 255 then becomes the addend − 1.
TEST(Scramble, ShiftsEveryByteByOneAddendAndBack) {
    const std::string bytes = AllBytes();
    const std::string scrambled = Scramble(bytes);
    ASSERT_EQ(scrambled.size(), 256u);
    const int addend = static_cast<unsigned char>(scrambled[0]);
    EXPECT_NE(addend, 0);
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(static_cast<unsigned char>(scrambled[code]), (code + addend) % 256) << code;
    }
    EXPECT_EQ(Unscramble(scrambled), bytes);
    EXPECT_EQ(Scramble(""), "");
}

// Counting the 43: "type=0|name=" 12 + three scrambled bytes 3 + "|score=1234" 11 + "|key=" 5 +
// key 1 + "|p=" 3 + "|add=" 5 + "|z=" 3. With value "" that is 43 characters, padded with two
// zeros to 45; with "ab" it is 45, with no padding. Every 5 bytes encode to 8 characters.
TEST(SubmissionText, HasItsFieldsInOrderPaddedToAMultipleOfFive) {
    // Three letters, no additional text and 1234 make 43 characters plus the server value.
    for (std::string value : {"", "a", "ab", "abc", "abcd", "abcde", "0123456789abcdef"}) {
        const std::string text = BuildSubmissionText("Ann", 1234, value, "");
        const size_t unpadded = 43 + value.size();
        const std::string expected = "type=0|name=" + Scramble("Ann") + "|score=1234|key=" + Key +
                                     "|p=" + value + "|add=|z=" + std::string((5 - unpadded % 5) % 5, '0');
        EXPECT_EQ(text, expected);
        EXPECT_EQ(text.size() % 5, 0u);
        EXPECT_EQ(EncodeSubmission(text).size(), text.size() / 5 * 8) << value;
    }
    // Here the unpadded text is 41 characters: the minus sign stays, and the one scrambled byte of
    // "x" is counted. Four zeros bring it to 45.
    EXPECT_EQ(BuildSubmissionText("", -17, "v", "x"),
              "type=0|name=|score=-17|key=" + std::string(1, Key) + "|p=v|add=" + Scramble("x") + "|z=0000");
}

// 'A' is 0x41, 01000001. Padded in front to ten bits it reads 00010 00001, giving the values 2 and
// 1.
TEST(SubmissionEncoding, WritesTheBitsMostSignificantFirstInGroupsOfFive) {
    struct Case {
        std::string text;
        std::string values;  // the expected 5-bit values, one per output character
    };
    const Case cases[] = {
        {std::string(5, '\0'), {0, 0, 0, 0, 0, 0, 0, 0}},
        {std::string(5, '\xFF'), {31, 31, 31, 31, 31, 31, 31, 31}},
        {std::string("\x80\0\0\0\x01", 5), {16, 0, 0, 0, 0, 0, 0, 1}},
        {"ABCDE", {8, 5, 1, 4, 6, 17, 2, 5}},  // 01000 00101 00001 00100 00110 10001 00010 00101
        // Eight bits are not a multiple of five: two zeros go in front, 00 01000001.
        {"A", {2, 1}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::string expected;
        for (char value : c.values) expected += Alphabet[static_cast<size_t>(value)];
        EXPECT_EQ(EncodeSubmission(c.text), expected) << c.text;
    }
}

TEST(SubmissionEncoding, DecodesBackWhatItEncodes) {
    // 260 bytes are 52 groups of five, which encode to 52 × 8 = 416 characters.
    const std::string text = AllBytes() + "1234";  // 260 bytes: 416 characters
    EXPECT_EQ(DecodeSubmission(EncodeSubmission(text)), text);
    EXPECT_EQ(DecodeSubmission(""), "");
}

TEST(SubmissionEncoding, RefusesBadLengthsAndForeignCharacters) {
    // The 10-byte text encodes to 16 characters, which the assertion checks.
    const std::string good = EncodeSubmission("type=0|abc");
    ASSERT_EQ(good.size(), 16u);
    char foreign = 0;
    // The loop picks the first listed character missing from the alphabet, so the test holds
    // whatever the alphabet contains.
    for (char c : std::string("!%+/= abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        if (Alphabet.find(c) == std::string_view::npos) {
            foreign = c;
            break;
        }
    }
    ASSERT_NE(foreign, 0);
    // Refused: lengths of 15, 17 and 7 characters, a lone foreign character, one foreign character
    // inside a valid text, and a \0 inside a valid text.
    for (std::string bad : {good.substr(0, 15), good + good.substr(0, 1), good.substr(0, 7),
                            std::string(1, foreign), good.substr(0, 9) + foreign + good.substr(10),
                            good.substr(0, 8) + std::string(1, '\0') + good.substr(9)}) {
        EXPECT_EQ(DecodeSubmission(bad), std::nullopt) << bad;
    }
}

TEST(SubmissionText, ReadsBackEveryFieldThroughTheEncoding) {
    // Names whose scrambled bytes spell out field labels must not confuse the reader.
    const std::string scoreLabelInName = Unscramble("|score=");
    const std::string tailInAddText = Unscramble("|z=0");
    const TSubmission cases[] = {
        {"Ann", "", "", 1234},
        {"Gr\xFC\xDF\x80\xFF", "J\xE4ger", "Qx7vPq2LmN8rTs4W", -5},
        {"", "", "", 0},
        {scoreLabelInName, tailInAddText, "v", INT32_MIN},
        {Unscramble("|score=12|key=") + "x", Unscramble("|add=|z="), "value", INT32_MAX},
        {AllBytes().substr(0, 10), AllBytes().substr(246), "p", 7},
    };
    // Each case must survive the whole round trip, from build to encode to decode to parse, across
    // the int32 extremes, the empty fields and bytes above 127.
    for (const TSubmission& sent : cases) {
        const std::string text = BuildSubmissionText(sent.Name, sent.Score, sent.ServerValue, sent.AddText);
        const std::optional<std::string> decoded = DecodeSubmission(EncodeSubmission(text));
        ASSERT_EQ(decoded, text);
        std::string why;
        const std::optional<TSubmission> read = ParseSubmissionText(*decoded, why);
        ASSERT_TRUE(read) << why << " in " << text;
        EXPECT_EQ(read->Name, sent.Name);
        EXPECT_EQ(read->AddText, sent.AddText);
        EXPECT_EQ(read->ServerValue, sent.ServerValue);
        EXPECT_EQ(read->Score, sent.Score);
    }
}

// The refused texts: a wrong, doubled or empty key; scores just beyond the int32 range or
// malformed; type=1; fields out of order; a missing z field; and wrong padding.
TEST(SubmissionText, RefusesTextsThatAreOutOfShape) {
    const std::string key(1, Key);
    const std::string otherKey(1, Key == 'A' ? 'B' : 'A');
    const std::string name = Scramble("Ann");
    // Each is padded to a multiple of five unless the case is about the length.
    auto padded = [](std::string text) { return text + std::string((5 - text.size() % 5) % 5, '0'); };
    const std::string cases[] = {
        padded("type=0|name=" + name + "|score=12|key=" + otherKey + "|p=v|add=|z="),
        padded("type=0|name=" + name + "|score=12|key=" + key + key + "|p=v|add=|z="),
        padded("type=0|name=" + name + "|score=12|key=|p=v|add=|z="),
        padded("type=0|name=" + name + "|score=2147483648|key=" + key + "|p=v|add=|z="),
        padded("type=0|name=" + name + "|score=-2147483649|key=" + key + "|p=v|add=|z="),
        padded("type=0|name=" + name + "|score=12a|key=" + key + "|p=v|add=|z="),
        padded("type=0|name=" + name + "|score=+12|key=" + key + "|p=v|add=|z="),
        padded("type=0|name=" + name + "|score=|key=" + key + "|p=v|add=|z="),
        padded("type=0|name=" + name + "|score=-|key=" + key + "|p=v|add=|z="),
        padded("type=1|name=" + name + "|score=12|key=" + key + "|p=v|add=|z="),
        padded("type=0|name=" + name + "|key=" + key + "|score=12|p=v|add=|z="),
        padded("type=0|name=" + name + "|score=12|key=" + key + "|add=|p=v|z="),
        padded("type=0|name=" + name + "|score=12|key=" + key + "|p=v|add="),
        "type=0|name=" + name + "|score=12|key=" + key + "|p=v|add=|z=10",
        "type=0|name=" + name + "|score=12|key=" + key + "|p=v|add=|z=00000",
        "",
    };
    for (const std::string& text : cases) {
        std::string why;
        EXPECT_EQ(ParseSubmissionText(text, why), std::nullopt) << text;
        // Every refusal must also explain itself in why.
        EXPECT_FALSE(why.empty()) << text;
    }
}

TEST(VersionAnswer, IsAcceptedOnlyWhenItBeginsWithUpperCaseOk) {
    // Only the first two characters matter: "OKAY" is accepted, while a leading space, any lower
    // case, or a later "OK" is refused.
    for (std::string yes : {"OK", "OK|a|b|c|d|", "OKAY"}) EXPECT_TRUE(VersionAccepted(yes)) << yes;
    for (std::string no : {"", "ok|a|b|c|d|", "Ok", "O", " OK", "NO|OK"})
        EXPECT_FALSE(VersionAccepted(no)) << no;
}

// The value is the text between the fourth and fifth '|', and it stays empty unless both exist.
// "OK|a|b|c|d" has only four, so it gives "". The text before the first '|' is not checked, so
// "|||||" also gives "".
TEST(VersionAnswer, GivesItsFifthFieldAsTheServerValue) {
    struct Case {
        const char* response;
        const char* value;
    };
    const Case cases[] = {
        {"OK|f1|f2|f3|f4|f5|", "f4"},  // five fields after OK, each ended by "|": the fourth
        {"OK|coopward|1|scores|x7Yq|", "x7Yq"},
        {"OK|a|b|c|d", ""},  // four "|" in all
        {"OK|a|b|c|", ""},
        {"OK", ""},
        {"", ""},
        {"ok|a|b|c|d|", "d"},  // the parser does not judge; the version check does
        {"OK||||value|more", "value"},
        {"OK|a|b|c||", ""},
        {"|||||", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ServerValue(c.response), c.value) << c.response;
}
