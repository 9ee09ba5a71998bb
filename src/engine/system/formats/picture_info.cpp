// Reading picture headers: each format's own layout, every read checked against the bytes given.
#include "engine/system/formats/picture_info.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/system/formats/file_bytes.h"

namespace {

constexpr int LargestSide = 16384;

uint32_t BigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}
uint32_t LittleEndian32(const uint8_t* p) {
    return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

std::optional<TPictureInfo> Checked(uint32_t width, uint32_t height, bool transparent) {
    if (width == 0 || height == 0 || width > LargestSide || height > LargestSide) return std::nullopt;
    return TPictureInfo{static_cast<int>(width), static_cast<int>(height), transparent};
}

// The header chunk, then the chunks before the first image data: a transparency chunk makes a
// picture without alpha transparent (SDL_image gives it a colour key or an alpha channel).
std::optional<TPictureInfo> PngInfo(std::span<const uint8_t> bytes) {
    constexpr size_t Signature = 8, ChunkHead = 8, ChunkTail = 4;
    if (bytes.size() < Signature + ChunkHead + 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const uint8_t* header = bytes.data() + 16;
    const uint8_t colourType = header[9];
    bool transparent = colourType == 4 || colourType == 6;
    for (size_t at = Signature; at + ChunkHead <= bytes.size();) {
        const uint32_t length = BigEndian32(bytes.data() + at);
        const char* type = reinterpret_cast<const char*>(bytes.data() + at + 4);
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return Checked(BigEndian32(header), BigEndian32(header + 4), transparent);
        if (std::memcmp(type, "tRNS", 4) == 0) transparent = true;
        at += ChunkHead + static_cast<size_t>(length) + ChunkTail;
    }
    return std::nullopt;  // no image data in these bytes
}

// The first frame header (SOF0..SOF15 but the table and arithmetic-coding markers).
std::optional<TPictureInfo> JpegInfo(std::span<const uint8_t> bytes) {
    for (size_t at = 2; at + 4 <= bytes.size();) {
        if (bytes[at] != 0xFF) return std::nullopt;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const size_t length = static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > bytes.size()) return std::nullopt;
            const uint32_t height = static_cast<uint32_t>(bytes[at + 5]) << 8 | bytes[at + 6];
            const uint32_t width = static_cast<uint32_t>(bytes[at + 7]) << 8 | bytes[at + 8];
            return Checked(width, height, false);
        }
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

// Our reader gives every DDS an alpha channel.
std::optional<TPictureInfo> DdsInfo(std::span<const uint8_t> bytes) {
    if (bytes.size() < 20) return std::nullopt;
    return Checked(LittleEndian32(bytes.data() + 16), LittleEndian32(bytes.data() + 12), true);
}

bool Starts(std::span<const uint8_t> bytes, const char* signature, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

}  // namespace

std::optional<TPictureInfo> ReadPictureInfo(std::span<const uint8_t> bytes) {
    if (Starts(bytes, "\x89PNG\r\n\x1a\n", 8)) return PngInfo(bytes);
    if (Starts(bytes, "\xFF\xD8\xFF", 3)) return JpegInfo(bytes);
    if (Starts(bytes, "DDS ", 4)) return DdsInfo(bytes);
    return std::nullopt;
}

std::optional<TPictureInfo> ReadPictureFileInfo(const std::string& path, bool& fileMissing) {
    // Headers come first; only a picture with large notes before its pixels needs more.
    constexpr size_t Head = 16384;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    fileMissing = file == nullptr;
    if (!file) return std::nullopt;
    std::vector<uint8_t> head(Head);
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    auto info = ReadPictureInfo(head);
    if (info || head.size() < Head) return info;
    auto whole = ReadFileBytes(path);
    return whole ? ReadPictureInfo(*whole) : std::nullopt;
}
