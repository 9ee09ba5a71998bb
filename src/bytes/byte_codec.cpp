// The little-endian codecs, with a portable 80-bit extended conversion (long double is only
// 64 bits wide on some compilers, so the bits are built by hand).
#include "bytes/byte_codec.h"

#include <cmath>
#include <cstring>

namespace {

uint64_t LittleEndian(const uint8_t* p, int width) {
    uint64_t value = 0;
    // Byte i supplies bits 8i..8i+7. For example, bytes 34 12 with width 2 give 0x1234.
    for (int i = 0; i < width; i++) value |= static_cast<uint64_t>(p[i]) << (8 * i);
    return value;
}

}  // namespace

void TByteWriter::U16(uint16_t value) {
    U8(static_cast<uint8_t>(value));
    U8(static_cast<uint8_t>(value >> 8));
}

void TByteWriter::U32(uint32_t value) {
    for (int i = 0; i < 4; i++) U8(static_cast<uint8_t>(value >> (8 * i)));
}

void TByteWriter::F64(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; i++) U8(static_cast<uint8_t>(bits >> (8 * i)));
}

// The layout is 8 bytes of mantissa, which includes an explicit integer bit at bit 63, then 2
// bytes holding the sign in bit 15 and a 15-bit exponent biased by 16383. Zero keeps only its
// sign.
void TByteWriter::Ext80(long double value) {
    uint64_t mantissa = 0;
    uint16_t exponent = 0;
    bool negative = std::signbit(value);
    long double magnitude = std::fabs(value);
    if (std::isnan(magnitude)) {
        exponent = 0x7FFF;
        // A quiet NaN sets the integer bit and the top fraction bit. Infinity, below, sets only
        // the integer bit.
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(magnitude)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (magnitude != 0) {
        int power = 0;
        long double fraction =
            std::frexp(magnitude, &power);  // magnitude = fraction * 2^power, fraction in [0.5, 1)
        // frexp gives 1.0 as 0.5 * 2^1, so biased = 1 - 1 + 16383 = 0x3FFF and the mantissa is 0.5
        // * 2^64 = 0x8000000000000000.
        int biased = power - 1 + 16383;
        if (biased <= 0) {  // too small for a normal extended value: store as a denormal
            // The fraction is shifted down by 1 - biased bits, so the value stays fraction *
            // 2^power once the reader scales an exponent of 0 like an exponent of 1.
            fraction = std::ldexp(fraction, biased - 1);
            biased = 0;
        }
        // Because the fraction is in [0.5, 1), scaling it by 2^64 puts its leading bit at bit 63.
        // The cast drops any bits below bit 0, and with a 64-bit long double the lowest 11 bits
        // come out zero.
        mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
        exponent = static_cast<uint16_t>(biased);
    }
    for (int i = 0; i < 8; i++) U8(static_cast<uint8_t>(mantissa >> (8 * i)));
    U16(static_cast<uint16_t>(exponent | (negative ? 0x8000 : 0)));
}

void TByteWriter::ShortString(const std::string& text, size_t capacity) {
    // Text longer than capacity is cut. For example, "abc" with capacity 5 is written as 03 61 62
    // 63 00 00.
    size_t length = text.size() < capacity ? text.size() : capacity;
    U8(static_cast<uint8_t>(length));
    for (size_t i = 0; i < capacity; i++) U8(i < length ? static_cast<uint8_t>(text[i]) : 0);
}

const uint8_t* TByteReader::Take(size_t count) {
    // Comparing against the bytes remaining avoids overflowing position + count. Once failed is
    // set, every later Take fails and position stops moving.
    if (failed || count > data.size() - position) {
        failed = true;
        return nullptr;
    }
    const uint8_t* start = data.data() + position;
    position += count;
    return start;
}

uint8_t TByteReader::U8() {
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
}

uint16_t TByteReader::U16() {
    const uint8_t* p = Take(2);
    return p ? static_cast<uint16_t>(LittleEndian(p, 2)) : 0;
}

uint32_t TByteReader::U32() {
    const uint8_t* p = Take(4);
    return p ? static_cast<uint32_t>(LittleEndian(p, 4)) : 0;
}

double TByteReader::F64() {
    const uint8_t* p = Take(8);
    if (!p) return 0;
    const uint64_t bits = LittleEndian(p, 8);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

long double TByteReader::Ext80() {
    const uint8_t* p = Take(10);
    if (!p) return 0;
    const uint64_t mantissa = LittleEndian(p, 8);
    const uint16_t top = static_cast<uint16_t>(LittleEndian(p + 8, 2));
    const bool negative = (top & 0x8000) != 0;
    const int exponent = top & 0x7FFF;
    long double value;
    if (exponent == 0x7FFF) {
        // Shifting left drops the integer bit; if no fraction bits are left the value is infinity,
        // otherwise it is NaN.
        value = (mantissa << 1) == 0 ? INFINITY : NAN;
    } else {
        // The mantissa's binary point sits after bit 63, hence the extra -63. A denormal (exponent
        // 0) uses the scale of exponent 1. For example, 0x3FFF with 0x8000000000000000 gives 2^63
        // * 2^-63 = 1.
        int power = (exponent == 0 ? 1 : exponent) - 16383 - 63;
        value = std::ldexp(static_cast<long double>(mantissa), power);
    }
    return negative ? -value : value;
}

std::string TByteReader::ShortString(size_t capacity) {
    size_t length = U8();
    // All capacity bytes are consumed whatever the length byte says, so the next read starts after
    // the field.
    const uint8_t* p = Take(capacity);
    if (!p) return std::string();
    if (length > capacity) length = capacity;
    return std::string(reinterpret_cast<const char*>(p), length);
}

std::span<const uint8_t> TByteReader::Bytes(size_t count) {
    const uint8_t* p = Take(count);
    // The span points into the source, so it stays valid only while the source does.
    return p ? std::span<const uint8_t>(p, count) : std::span<const uint8_t>();
}

bool TByteReader::Expect(std::string_view text) {
    const uint8_t* p = Take(text.size());
    // Position moves past the compared bytes even on a mismatch; a short input has already failed
    // inside Take.
    if (p && std::memcmp(p, text.data(), text.size()) != 0) failed = true;
    return !failed;
}
