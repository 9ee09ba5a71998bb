// The submission text a new best score travels in: its scrambled fields, its 5-bit encoding for
// the query, reading both back on the score server's side, and the version check's answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Each byte plus the build's addend, modulo 256; Unscramble takes it off again.
std::string Scramble(std::string_view text);
std::string Unscramble(std::string_view text);

// "type=0|name=…|score=…|key=…|p=…|add=…|z=000", the zeros making the length a multiple of 5.
// The name and the additional text are scrambled here; the server value goes as it is.
std::string BuildSubmissionText(std::string_view name, int32_t score, std::string_view serverValue,
                                std::string_view addText);

// The text's bits, most significant first, as characters of the build's 32-letter alphabet.
std::string EncodeSubmission(std::string_view text);
// The bytes back from an encoding whose length is a multiple of 8; nullopt for any other length
// or a character outside the alphabet.
std::optional<std::string> DecodeSubmission(std::string_view encoded);

struct TSubmission {
    std::string Name;  // unscrambled, in the game's 8-bit encoding
    std::string AddText;
    std::string ServerValue;
    int32_t Score = 0;
};

// Reads a submission text back; nullopt, with the reason in why, when any field is out of
// place, the key is wrong, the score is no 32-bit number or the zero tail is wrong.
std::optional<TSubmission> ParseSubmissionText(std::string_view text, std::string& why);

// The version check lets a submission through only when its answer begins with exactly "OK".
bool VersionAccepted(std::string_view response);
// The fifth "|"-separated field of the version check's answer; empty when there are fewer.
std::string ServerValue(std::string_view response);
