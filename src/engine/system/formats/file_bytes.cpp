// Reading a file whole, never blocking on or reading without end from what is not a file.
#include "engine/system/formats/file_bytes.h"

#include "platform/files.h"

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (Platform::ReadRegularFile(path, LargestGameFile + 1, bytes, error) != Platform::TFileRead::Ok)
        return std::nullopt;
    if (bytes.size() > LargestGameFile) return std::nullopt;
    return bytes;
}
