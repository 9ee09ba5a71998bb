// Reader of the game font (".wid"): a monospaced 16 x 16 glyph atlas in PNG with its metrics.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct TFontMetrics {
    int cellWidth = 0;
    int cellHeight = 0;
    int advance = 0;   // pixels, the same for every character
    int leftPad = 0;   // from a cell's left edge to its advance box
    int baseline = 0;  // from a cell's top
    int capHeight = 0;
    float worldAdvance = 1.1f;  // world units per character at scale 1
    // The atlas holds a second 16 x 16 grid below the glyphs: each glyph's halo, drawn under it.
    bool haloGrid = false;
    std::array<uint8_t, 32> coverage{};

    bool Covers(uint8_t code) const { return coverage[code >> 3] & (1u << (code & 7)); }
};

struct TFontFile {
    TFontMetrics metrics;
    std::span<const uint8_t> atlasPng;  // inside the bytes handed to ReadFont
};

// The metrics and the atlas's PNG bytes, or nothing with error saying why.
std::optional<TFontFile> ReadFont(std::span<const uint8_t> bytes, std::string& error);
