// A record of the sound effects the game asks for, one line each ("play", "loop" or "stop" and
// the sound's file name), written when COOPWARD_SOUND_LOG names a file: what was played can be
// checked without a sound card.
#pragma once

#include <string_view>

void LogSoundCall(std::string_view call, std::string_view name);
