// Whole files into memory, for the readers of the engine's own formats and the decoders.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The largest game file the engine reads: pictures, songs, the mesh and the font are far smaller.
inline constexpr size_t LargestGameFile = 64u << 20;

// The file's bytes, or nothing when it is missing, not a regular file (a folder, a pipe, a
// device), unreadable, or larger than LargestGameFile.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);
