// Reports a file that could not be read, once per file name, on standard error.
#pragma once

#include <string_view>

// what: "picture", "sound", ...; reason: why it could not be read.
void ReportUnreadableFile(std::string_view what, std::string_view name, std::string_view reason);

// Something the engine goes on without (no audio device, no renderer), once per message.
void ReportOnce(std::string_view message);
