// Files the engine tests write for themselves: a temporary game folder, PNG pictures, DDS
// textures and .wid fonts built from the documented layouts.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    const std::filesystem::path& Path() const { return path; }
    // Writes bytes to a file under the folder (folders made as needed); returns its path.
    std::filesystem::path Write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path;
};

struct TRgba {
    uint8_t r, g, b, a;
};

// A PNG of one colour.
std::vector<uint8_t> SolidPng(int width, int height, TRgba color);

// A picture of random pixels (from seed): with random alpha in PNG, opaque in PNG without an
// alpha channel, or in JPEG (quality 90).
enum class TPatternKind { PngWithAlpha, OpaquePng, Jpeg };
std::vector<uint8_t> PatternPicture(int width, int height, uint32_t seed, TPatternKind kind);

// A picture's pixels as RGBA32 (converted as SDL converts the whole surface), row after row.
std::vector<uint32_t> RgbaPixels(SDL_Surface* picture);
// The half-size copy the engine draws small pictures from, computed plainly: a 2 x 2 box filter
// weighted by alpha over the picture converted whole to RGBA32.
std::vector<uint32_t> ReferenceHalf(SDL_Surface* picture);

// An uncompressed A8R8G8B8 DDS with the given pixels (rows top to bottom).
std::vector<uint8_t> DdsBytes(int width, int height, const std::vector<TRgba>& pixels);

// A .wid font whose covered glyphs are solid white blocks filling the capitals' band
// (baseline - cap height .. baseline) across the advance box.
struct TFontFixture {
    int cellWidth = 16, cellHeight = 24, advance = 12, leftPad = 2, baseline = 20, capHeight = 16;
    int worldAdvanceThousandths = 1100;
    std::vector<uint8_t> covered;  // codes with a glyph; empty: 0x21..0x7E
    int haloPad = -1;  // from 0: a halo grid below the glyphs, each block grown by this many pixels
};
std::vector<uint8_t> FontBytes(const TFontFixture& font);

// The mesh the game ships: a quad of 1.6 x 1.6 (half-size given).
std::string QuadMesh(float half = 0.8f);
