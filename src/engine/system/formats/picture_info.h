// What the header of a picture file says (PNG, JPEG or DDS), read without decoding it and
// without SDL: enough to plan a picture's textures before its pixels are there. Headers come
// from files outside the program, so any bytes are read safely.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct TPictureInfo {
    int width = 0;
    int height = 0;
    bool transparent = false;  // an alpha channel or a transparent colour
};

// From the bytes of a PNG, JPEG or DDS (their start suffices for a JPEG or DDS; a PNG's up to
// its first image data); nothing for another format or a damaged header.
std::optional<TPictureInfo> ReadPictureInfo(std::span<const uint8_t> bytes);

// The same from a file, reading only as much of it as that takes. fileMissing: there is no
// such file to read.
std::optional<TPictureInfo> ReadPictureFileInfo(const std::string& path, bool& fileMissing);
