// DDS: "DDS ", a 124-byte header whose pixel format gives the channel masks, then the rows.
#include "engine/system/formats/dds_reader.h"

#include <array>
#include <bit>

#include "bytes/byte_codec.h"

namespace {

// The header's own size field must equal this, and the pixel format block inside it must be 32
// bytes.
constexpr uint32_t HeaderSize = 124;
constexpr uint32_t PixelFormatSize = 32;
// This header flag says the pitch field holds the byte distance between rows.
constexpr uint32_t FlagPitch = 0x8;
// The fourth mask is read as alpha only when this pixel format flag is set.
constexpr uint32_t FormatAlphaPixels = 0x1;
constexpr uint32_t FormatFourCC = 0x4;
constexpr uint32_t FormatRgb = 0x40;
// This bound keeps a row at most 65536 bytes and the whole picture's size well within size_t.
constexpr int LargestSide = 16384;

// One channel of a pixel: where its bits are and how to widen them to 8 bits.
struct TChannel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t maximum = 0;

    // A zero mask means the channel is absent, so shift and maximum stay zero and From never
    // divides by zero.
    explicit TChannel(uint32_t channelMask) : mask(channelMask) {
        if (mask == 0) return;
        shift = std::countr_zero(mask);
        // For example, mask 0x00FF0000 gives shift 16 and maximum 255.
        maximum = mask >> shift;
    }
    uint8_t From(uint32_t pixel, uint8_t absent) const {
        if (mask == 0) return absent;
        // 64 bits: a channel wider than 24 bits would overflow the scaling in 32.
        const uint64_t value = (pixel & mask) >> shift;
        // The value is scaled to 0..255 with rounding. For a 5-bit channel (maximum 31), value 16
        // gives (4080 + 15) / 31 = 132.
        return static_cast<uint8_t>((value * 255 + maximum / 2) / maximum);
    }
};

}  // namespace

std::optional<TImage> ReadDds(std::span<const uint8_t> bytes, std::string& error) {
    TByteReader reader(bytes);
    if (!reader.Expect("DDS ")) {
        error = "not a DDS file";
        return std::nullopt;
    }
    uint32_t headerSize = reader.U32();
    uint32_t flags = reader.U32();
    uint32_t height = reader.U32();
    uint32_t width = reader.U32();
    uint32_t pitch = reader.U32();
    reader.Skip(4 + 4 + 11 * 4);  // depth, mipmap count, reserved
    uint32_t formatSize = reader.U32();
    uint32_t formatFlags = reader.U32();
    reader.Skip(4);  // four-character code
    uint32_t bitCount = reader.U32();
    std::array<uint32_t, 4> masks{reader.U32(), reader.U32(), reader.U32(), reader.U32()};
    reader.Skip(4 * 4 + 4);  // caps 1..4, reserved
    if (reader.Failed() || headerSize != HeaderSize || formatSize != PixelFormatSize) {
        error = "truncated or damaged DDS header";
        return std::nullopt;
    }
    // A four-character code means a compressed or other non-mask layout. Only RGB masks at 24 or
    // 32 bits are accepted.
    if ((formatFlags & FormatFourCC) || !(formatFlags & FormatRgb) || (bitCount != 32 && bitCount != 24)) {
        error = "only uncompressed 24- and 32-bit DDS pictures are read";
        return std::nullopt;
    }
    if (width == 0 || height == 0 || width > LargestSide || height > LargestSide) {
        error = "DDS picture size out of range";
        return std::nullopt;
    }
    const uint32_t bytesPerPixel = bitCount / 8;
    const uint32_t rowBytes = width * bytesPerPixel;
    // The pitch is used only when flagged and at least one row long; otherwise rows are packed.
    const uint32_t stride = (flags & FlagPitch) && pitch >= rowBytes ? pitch : rowBytes;
    // The last row needs only its own bytes, not a full stride. For width 3, 24-bit, pitch 12 and
    // height 2, that is 12 + 9 = 21 bytes.
    if (reader.Remaining() < static_cast<size_t>(stride) * (height - 1) + rowBytes) {
        error = "DDS pixel data is truncated";
        return std::nullopt;
    }
    const TChannel red(masks[0]), green(masks[1]), blue(masks[2]);
    // Without the alpha flag the mask becomes 0, so From gives 255 and every pixel is opaque.
    const TChannel alpha((formatFlags & FormatAlphaPixels) ? masks[3] : 0);

    TImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    // The pixels start right after the header the reader has consumed.
    const uint8_t* pixels = bytes.data() + reader.Position();
    uint8_t* out = image.rgba.data();
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * bytesPerPixel;
            // Bytes are little-endian. A 24-bit pixel leaves the top byte zero.
            uint32_t pixel =
                p[0] | p[1] << 8 | p[2] << 16 | (bytesPerPixel == 4 ? static_cast<uint32_t>(p[3]) << 24 : 0);
            *out++ = red.From(pixel, 0);
            *out++ = green.From(pixel, 0);
            *out++ = blue.From(pixel, 0);
            *out++ = alpha.From(pixel, 255);
        }
    }
    return image;
}
