// Decoding picture files into SDL surfaces (PNG and JPEG through SDL_image, DDS by our reader),
// safe on any thread: the cache decodes on the threads of decode_threads.h while the main thread
// goes on. What their headers say before that is in picture_info.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/system/basics/sdl_handles.h"
#include "engine/system/formats/picture_info.h"

// The picture in a file; null with error saying why when it cannot be read.
TSurfacePtr DecodePictureFile(const std::string& path, std::string& error);

// A PNG, JPEG or DDS held in memory.
TSurfacePtr DecodePictureBytes(std::span<const uint8_t> bytes, std::string& error);
