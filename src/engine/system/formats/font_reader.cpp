// The .wid layout: magic, six 16-bit metrics, the world advance, flags, coverage bits, the PNG.
#include "engine/system/formats/font_reader.h"

#include <algorithm>

#include "bytes/byte_codec.h"

namespace {
constexpr int LargestCell = 1024;
constexpr unsigned HaloGridFlag = 1;
}  // namespace

std::optional<TFontFile> ReadFont(std::span<const uint8_t> bytes, std::string& error) {
    TByteReader reader(bytes);
    if (!reader.Expect("CWFONT01")) {
        error = "not a Coopward font";
        return std::nullopt;
    }
    TFontFile font;
    TFontMetrics& m = font.metrics;
    m.cellWidth = reader.U16();
    m.cellHeight = reader.U16();
    m.advance = reader.U16();
    m.leftPad = reader.U16();
    m.baseline = reader.U16();
    m.capHeight = reader.U16();
    // The field holds thousandths of a world unit, so 1100 gives 1.1.
    m.worldAdvance = reader.U16() / 1000.0f;
    // Only bit 0 of the flags word is read; the other bits are ignored.
    m.haloGrid = (reader.U16() & HaloGridFlag) != 0;
    // The 32 bytes hold one bit for each of the 256 character codes, as Covers reads them.
    auto coverage = reader.Bytes(m.coverage.size());
    uint32_t pngSize = reader.U32();
    if (reader.Failed()) {
        error = "truncated font header";
        return std::nullopt;
    }
    // The copy happens only after the Failed check, since a short read may have given fewer bytes.
    std::copy(coverage.begin(), coverage.end(), m.coverage.begin());
    // The advance box, shifted by leftPad, must fit inside the cell, and the cap height may not
    // exceed the baseline.
    if (m.cellWidth < 1 || m.cellHeight < 1 || m.cellWidth > LargestCell || m.cellHeight > LargestCell ||
        m.advance < 1 || m.advance + m.leftPad > m.cellWidth || m.baseline > m.cellHeight ||
        m.capHeight > m.baseline || m.worldAdvance <= 0) {
        error = "font metrics out of range";
        return std::nullopt;
    }
    // The atlas points into the caller's bytes, so those bytes must outlive the returned font.
    font.atlasPng = reader.Bytes(pngSize);
    if (reader.Failed() || pngSize == 0) {
        error = "the font's atlas is truncated";
        return std::nullopt;
    }
    return font;
}
