// Decoding picture files into SDL surfaces: PNG and JPEG through SDL_image, DDS by our reader.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/system/sdl_handles.h"

// The picture in a file; null with error saying why when it cannot be read.
TSurfacePtr DecodePictureFile(const std::string& path, std::string& error);

// A PNG, JPEG or DDS held in memory.
TSurfacePtr DecodePictureBytes(std::span<const uint8_t> bytes, std::string& error);
