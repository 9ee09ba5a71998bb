// Reader of the particle textures: uncompressed DDS with 32-bit (or 24-bit) pixels described
// by channel masks, the A8R8G8B8 layout being the one the game ships.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/system/formats/image.h"

// The picture, or nothing with error saying why (not a DDS, compressed, truncated...).
std::optional<TImage> ReadDds(std::span<const uint8_t> bytes, std::string& error);
