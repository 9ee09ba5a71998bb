// Where the score server is: its base address and the three addresses the game uses on it.
#pragma once

#include <string>
#include <string_view>

// The COOPWARD_SCORE_SERVER environment variable when it holds an http:// or https:// address,
// else the address the game was built with; never ends in "/".
std::string ScoreServerBase();

std::string VersionCheckAddress(std::string_view base);
std::string SubmissionAddress(std::string_view base, std::string_view encoded);
// Where a score's recording goes, after its submission: the one-time value it was sent with,
// percent-encoded.
std::string RecordingUploadAddress(std::string_view base, std::string_view value);
// The page of the best scores sent in, opened in the player's browser.
std::string OnlineTableAddress(std::string_view base);
