// The engine's font reader on any bytes a damaged ".wid" could hold: metrics it accepts keep a
// glyph inside its cell, and the atlas lies within the file.
#include <string>

#include "engine/system/formats/font_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<TFontFile> font = ReadFont({data, size}, error);
    if (!font) {
        FUZZ_CHECK(!error.empty(), "a font refused without a reason");
        return 0;
    }
    const TFontMetrics& m = font->metrics;
    FUZZ_CHECK(m.cellWidth > 0 && m.cellHeight > 0 && m.advance > 0 && m.advance + m.leftPad <= m.cellWidth,
               "a font whose glyphs leave their cells");
    FUZZ_CHECK(m.worldAdvance > 0, "a font that does not advance");
    FUZZ_CHECK(!font->atlasPng.empty() && font->atlasPng.data() >= data &&
                   font->atlasPng.data() + font->atlasPng.size() <= data + size,
               "the font's atlas lies outside the file");
    return 0;
}
