// The engine's sprite mesh reader on any text a damaged "data\sprite.x" could hold: a size it
// accepts is a real, positive size.
#include <cmath>
#include <string>
#include <string_view>

#include "engine/system/formats/mesh_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<TMeshBounds> bounds =
        ReadMeshBounds(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!bounds) {
        FUZZ_CHECK(!error.empty(), "a mesh refused without a reason");
        return 0;
    }
    FUZZ_CHECK(std::isfinite(bounds->width) && std::isfinite(bounds->height),
               "a mesh size that is not a number: " + std::to_string(bounds->width) + " x " +
                   std::to_string(bounds->height));
    FUZZ_CHECK(bounds->width > 0 && bounds->height > 0, "a mesh without area");
    return 0;
}
