// Building the fixtures with SDL_image's PNG writer and the documented byte layouts.
#include "fixtures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

// Writes the low 16 bits of value in little-endian order, low byte first; anything above bit 15 is
// dropped.
void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Little-endian as well, low half first, so 0x00FF0000 comes out as the bytes 00 00 FF 00.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// Encodes into a fixed 4 MiB buffer (1 << 22 bytes). The stream's position after the save is the
// PNG's length, so the vector is cut down to exactly the encoded bytes. A save that reports an
// error throws with SDL_image's message.
std::vector<uint8_t> EncodePng(SDL_Surface* surface) {
    std::vector<uint8_t> bytes(1 << 22);
    SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    if (IMG_SavePNG_RW(surface, stream, 0) != 0) throw std::runtime_error(IMG_GetError());
    bytes.resize(static_cast<size_t>(SDL_RWtell(stream)));
    SDL_RWclose(stream);
    return bytes;
}

}  // namespace

TTempFolder::TTempFolder() {
    std::random_device random;
    // The folder name ends in a number from random_device, so separate instances get distinct
    // folders under the system temp directory.
    path = std::filesystem::temp_directory_path() / ("coopward-engine-test-" + std::to_string(random()));
    std::filesystem::create_directories(path);
}

TTempFolder::~TTempFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ignored);
}

std::filesystem::path TTempFolder::Write(const std::string& relative,
                                         const std::vector<uint8_t>& bytes) const {
    std::filesystem::path file = path / relative;
    // Creating the parent folders first lets relative names with subfolders, such as
    // "sound/beep.wav", be written directly; the returned path is absolute within the folder.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return file;
}

std::filesystem::path TTempFolder::Write(const std::string& relative, const std::string& text) const {
    return Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> SolidPng(int width, int height, TRgba color) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    std::vector<uint8_t> bytes = EncodePng(surface);
    SDL_FreeSurface(surface);
    return bytes;
}

std::vector<uint8_t> PatternPicture(int width, int height, uint32_t seed, TPatternKind kind) {
    const bool alpha = kind == TPatternKind::PngWithAlpha;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, width, height, alpha ? 32 : 24, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    // Seeding mt19937 makes the same seed, size and kind always give the same bytes. Only width
    // times channel count bytes of each row are filled, leaving any pitch padding untouched.
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        // Runs of fully transparent and fully opaque pixels among the partly transparent ones.
        for (int x = 0; x < width * (alpha ? 4 : 3); ++x) row[x] = static_cast<uint8_t>(random());
        for (int x = 0; alpha && x < width; ++x) {
            if (x % 7 == 0) row[4 * x + 3] = 0;
            // This check runs after the x % 7 one, so at columns that are multiples of 35 (0, 35,
            // ...) the pixel ends fully opaque.
            if (x % 5 == 0) row[4 * x + 3] = 255;
        }
    }
    std::vector<uint8_t> bytes;
    if (kind == TPatternKind::Jpeg) {
        bytes.resize(1 << 22);
        SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
        // JPEG at quality 90 goes through the same fixed 4 MiB buffer and length-from-position
        // trimming as EncodePng.
        if (IMG_SaveJPG_RW(surface, stream, 0, 90) != 0) throw std::runtime_error(IMG_GetError());
        bytes.resize(static_cast<size_t>(SDL_RWtell(stream)));
        SDL_RWclose(stream);
    } else {
        bytes = EncodePng(surface);
    }
    SDL_FreeSurface(surface);
    return bytes;
}

std::vector<uint32_t> RgbaPixels(SDL_Surface* picture) {
    // Converting to RGBA32 makes each uint32 hold R, G, B, A in memory order. Rows are read
    // through pitch, and the result is w times h values, row by row.
    SDL_Surface* source = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    std::vector<uint32_t> out;
    for (int y = 0; y < source->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) +
                                                            y * source->pitch);
        out.insert(out.end(), row, row + source->w);
    }
    SDL_FreeSurface(source);
    return out;
}

// A reference 2x2 box downscale. Colour is alpha-weighted with rounding, falling back to a plain
// average when all four alphas are 0, and alpha is the rounded mean. For example, reds 200, 100,
// 0, 0 with alphas 255, 255, 0, 0 give (76500 + 255) / 510 = 150 and alpha (510 + 2) / 4 = 128. An
// odd last row or column is dropped.
std::vector<uint32_t> ReferenceHalf(SDL_Surface* picture) {
    const std::vector<uint32_t> pixels = RgbaPixels(picture);
    const int width = picture->w;
    std::vector<uint32_t> out;
    for (int y = 0; y < picture->h / 2; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            const size_t corner = static_cast<size_t>(2 * y * width + 2 * x);
            uint8_t block[4][4];
            std::memcpy(block[0], &pixels[corner], 4);
            std::memcpy(block[1], &pixels[corner + 1], 4);
            std::memcpy(block[2], &pixels[corner + width], 4);
            std::memcpy(block[3], &pixels[corner + width + 1], 4);
            uint32_t alpha = 0, weighted[3] = {0, 0, 0}, plain[3] = {0, 0, 0};
            for (const uint8_t* texel : block) {
                alpha += texel[3];
                for (int c = 0; c < 3; ++c) {
                    weighted[c] += texel[c] * texel[3];
                    plain[c] += texel[c];
                }
            }
            uint8_t pixel[4];
            for (int c = 0; c < 3; ++c)
                pixel[c] =
                    static_cast<uint8_t>(alpha ? (weighted[c] + alpha / 2) / alpha : (plain[c] + 2) / 4);
            pixel[3] = static_cast<uint8_t>((alpha + 2) / 4);
            uint32_t packed;
            std::memcpy(&packed, pixel, 4);
            out.push_back(packed);
        }
    }
    return out;
}

std::vector<uint8_t> DdsBytes(int width, int height, const std::vector<TRgba>& pixels) {
    std::vector<uint8_t> out{'D', 'D', 'S', ' '};
    // 124 is the header size after the magic: 5 dwords here, 13 zeros, 8 for the pixel format,
    // then caps and 4 zeros make 31 dwords.
    PutU32(out, 124);
    PutU32(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
    PutU32(out, height);
    PutU32(out, width);
    PutU32(out, width * 4);
    for (int i = 0; i < 2 + 11; ++i) PutU32(out, 0);  // depth, mipmaps, reserved
    PutU32(out, 32);
    // The pixel format block is its size 32, flags 0x41, no fourCC, 32 bits per pixel, then the
    // red, green, blue and alpha masks.
    PutU32(out, 0x40 | 0x1);  // RGB with alpha
    PutU32(out, 0);
    PutU32(out, 32);
    PutU32(out, 0x00FF0000);
    PutU32(out, 0x0000FF00);
    PutU32(out, 0x000000FF);
    PutU32(out, 0xFF000000);
    PutU32(out, 0x1000);  // texture
    for (int i = 0; i < 4; ++i) PutU32(out, 0);
    // Bytes go in B, G, R, A order so that each little-endian dword matches the masks above.
    for (const TRgba& pixel : pixels) out.insert(out.end(), {pixel.b, pixel.g, pixel.r, pixel.a});
    return out;
}

std::vector<uint8_t> FontBytes(const TFontFixture& font) {
    // An empty covered list means printable ASCII, 0x21 to 0x7E, which is 94 codes.
    std::vector<uint8_t> covered = font.covered;
    if (covered.empty()) {
        for (int code = 0x21; code <= 0x7E; ++code) covered.push_back(static_cast<uint8_t>(code));
    }
    // A haloPad of 0 or more adds a second 16x16 grid below the first.
    const int grids = font.haloPad >= 0 ? 2 : 1;
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, font.cellWidth * 16, font.cellHeight * 16 * grids,
                                                        32, SDL_PIXELFORMAT_RGBA32);
    // The background is white with alpha 0, so only the glyph blocks are visible.
    SDL_FillRect(atlas, nullptr, SDL_MapRGBA(atlas->format, 255, 255, 255, 0));
    std::vector<uint8_t> coverage(32, 0);
    for (uint8_t code : covered) {
        // The coverage is a 256-bit set, one bit per code; for example, 'A' (65) sets bit 1 of
        // byte 8.
        coverage[code >> 3] |= static_cast<uint8_t>(1u << (code & 7));
        // Each glyph is a solid block advance wide and capHeight tall, sitting on the baseline and
        // offset leftPad into its cell.
        SDL_Rect block{(code % 16) * font.cellWidth + font.leftPad,
                       (code / 16) * font.cellHeight + font.baseline - font.capHeight, font.advance,
                       font.capHeight};
        SDL_FillRect(atlas, &block, SDL_MapRGBA(atlas->format, 255, 255, 255, 255));
        if (grids == 2) {
            const int pad = font.haloPad;
            // The halo is the same block, moved into the second grid and grown by pad on every
            // side.
            SDL_Rect halo{block.x - pad, block.y + font.cellHeight * 16 - pad, block.w + 2 * pad,
                          block.h + 2 * pad};
            SDL_FillRect(atlas, &halo, SDL_MapRGBA(atlas->format, 255, 255, 255, 255));
        }
    }
    std::vector<uint8_t> png = EncodePng(atlas);
    SDL_FreeSurface(atlas);

    // The output is the magic, eight 16-bit fields (the last says whether halos exist), 32
    // coverage bytes, the PNG's 32-bit length, then the PNG itself.
    std::vector<uint8_t> out{'C', 'W', 'F', 'O', 'N', 'T', '0', '1'};
    for (int value : {font.cellWidth, font.cellHeight, font.advance, font.leftPad, font.baseline,
                      font.capHeight, font.worldAdvanceThousandths, grids == 2 ? 1 : 0}) {
        PutU16(out, static_cast<uint32_t>(value));
    }
    out.insert(out.end(), coverage.begin(), coverage.end());
    PutU32(out, static_cast<uint32_t>(png.size()));
    out.insert(out.end(), png.begin(), png.end());
    return out;
}

// Produces a text DirectX .x mesh: a square of side 2 × half centred on the origin at z = 0. Its
// corners are listed anticlockwise from (-half, -half), and ";;" closes the vertex array.
std::string QuadMesh(float half) {
    std::ostringstream mesh;
    mesh
        << "xof 0303txt 0032\n\ntemplate Mesh {\n <3D82AB44-62DA-11cf-AB39-0020AF71E433>\n DWORD nVertices;\n"
           " array Vector vertices[nVertices];\n [...]\n}\n\nMesh Sprite {\n    4;\n";
    mesh << "    " << -half << ";" << -half << ";0.000000;,\n";
    mesh << "    " << half << ";" << -half << ";0.000000;,\n";
    mesh << "    " << half << ";" << half << ";0.000000;,\n";
    mesh << "    " << -half << ";" << half << ";0.000000;;\n";
    // Two triangles, 0-2-1 and 0-3-2, share the diagonal from corner 0 to corner 2 and together
    // cover the square.
    mesh << "    2;\n    3;0,2,1;,\n    3;0,3,2;;\n}\n";
    return mesh.str();
}
