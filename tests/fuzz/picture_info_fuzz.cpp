// The picture-header reader on any bytes a damaged or foreign picture file could hold: a size it
// gives is one the engine can make textures of, more bytes after a header it has read change
// nothing, and a DDS our reader decodes has the size its header was read as.
#include <string>

#include "engine/system/formats/dds_reader.h"
#include "engine/system/formats/picture_info.h"
#include "fuzz_support.h"

namespace {

bool Same(const std::optional<TPictureInfo>& a, const std::optional<TPictureInfo>& b) {
    if (!a || !b) return !a && !b;
    return a->width == b->width && a->height == b->height && a->transparent == b->transparent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const std::optional<TPictureInfo> info = ReadPictureInfo(bytes);
    if (info) {
        FUZZ_CHECK(info->width >= 1 && info->width <= 16384 && info->height >= 1 && info->height <= 16384,
                   "a picture header read as a size no texture can have");
    }
    // A header read from the start of the bytes is the header of the whole.
    for (const size_t part : {size / 2, size - size / 4}) {
        const std::optional<TPictureInfo> start = ReadPictureInfo(bytes.first(part));
        if (start) FUZZ_CHECK(Same(start, info), "bytes after a header that was read changed it");
    }
    std::string error;
    if (const std::optional<TImage> image = ReadDds(bytes, error)) {
        FUZZ_CHECK(info && info->width == image->width && info->height == image->height && info->transparent,
                   "a DDS decoded to another size than its header was read as");
    }
    return 0;
}
