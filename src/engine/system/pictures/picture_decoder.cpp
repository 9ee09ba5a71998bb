// Pictures by their content, not their name: a DDS starts with "DDS ", everything else goes to
// SDL_image, which recognises PNG and JPEG by their signatures.
#include "engine/system/pictures/picture_decoder.h"

#include <SDL_image.h>

#include <cstring>

#include "engine/system/formats/dds_reader.h"
#include "engine/system/formats/file_bytes.h"

namespace {

// image.rgba is read as tightly packed rows of width * 4 bytes; they are copied row by row because
// the surface's pitch may be wider.
TSurfacePtr SurfaceFromImage(const TImage& image) {
    TSurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32));
    // On failure the caller reads the reason from SDL_GetError.
    if (!surface) return nullptr;
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(pixels + static_cast<size_t>(y) * surface->pitch, image.rgba.data() + y * rowBytes,
                    rowBytes);
    }
    return surface;
}

}  // namespace

TSurfacePtr DecodePictureBytes(std::span<const uint8_t> bytes, std::string& error) {
    // Bytes shorter than the four-byte signature go to SDL_image.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "DDS ", 4) == 0) {
        auto image = ReadDds(bytes, error);
        if (!image) return nullptr;
        TSurfacePtr surface = SurfaceFromImage(*image);
        if (!surface) error = SDL_GetError();
        return surface;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 tells SDL_image to close the stream itself, whether or not it decodes.
    TSurfacePtr surface(stream ? IMG_Load_RW(stream, 1) : nullptr);
    if (!surface) error = IMG_GetError();
    return surface;
}

TSurfacePtr DecodePictureFile(const std::string& path, std::string& error) {
    auto bytes = ReadFileBytes(path);
    // A file that cannot be read is reported as missing, and no decoding is tried.
    if (!bytes) {
        error = "no such file";
        return nullptr;
    }
    return DecodePictureBytes(*bytes, error);
}
