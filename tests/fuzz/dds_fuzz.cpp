// The engine's DDS reader on any bytes a damaged "data" file could hold: a picture it accepts
// has the size it says, within the bounds of the file.
#include <string>

#include "engine/system/formats/dds_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<TImage> image = ReadDds({data, size}, error);
    if (!image) {
        FUZZ_CHECK(!error.empty(), "a DDS refused without a reason");
        return 0;
    }
    FUZZ_CHECK(image->width > 0 && image->height > 0, "a DDS picture without pixels");
    FUZZ_CHECK(
        image->rgba.size() == static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4,
        "a DDS picture's pixels do not match its size");
    return 0;
}
