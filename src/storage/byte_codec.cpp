// The little-endian codecs, with a portable 80-bit extended conversion (long double is only
// 64 bits wide on some compilers, so the bits are built by hand).
#include "storage/byte_codec.h"

#include <cmath>
#include <cstring>

// Low byte first. Example: 0x1234 is written as 34 12.
void TByteWriter::U16(uint16_t value) {
    U8(static_cast<uint8_t>(value));
    U8(static_cast<uint8_t>(value >> 8));
}

// The cast keeps the two's-complement bits. Example: -1 is written as FF FF FF FF.
void TByteWriter::I32(int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; i++) U8(static_cast<uint8_t>(bits >> (8 * i)));
}

// The double's bit pattern is copied whole, then written low byte first by shifting, so the byte
// order does not depend on the host.
void TByteWriter::F64(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; i++) U8(static_cast<uint8_t>(bits >> (8 * i)));
}

// Layout: 8 mantissa bytes with an explicit integer bit, then 2 bytes holding the sign bit and a
// 15-bit exponent biased by 16383. Zero keeps both at 0, with only the sign bit set for -0.
void TByteWriter::Ext80(long double value) {
    uint64_t mantissa = 0;
    uint16_t exponent = 0;
    bool negative = std::signbit(value);
    long double magnitude = std::fabs(value);
    // NaN is written with the top two mantissa bits set, infinity with only the top bit. The
    // reader tells them apart by the bits below the top one.
    if (std::isnan(magnitude)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(magnitude)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (magnitude != 0) {
        int power = 0;
        long double fraction =
            std::frexp(magnitude, &power);  // magnitude = fraction * 2^power, fraction in [0.5, 1)
        // Example: 1.0 gives fraction 0.5 and power 1, so biased is 16383 and the mantissa is
        // 0.5*2^64 = 0x8000000000000000.
        int biased = power - 1 + 16383;
        if (biased <= 0) {  // too small for a normal extended value: store as a denormal
            // Shifts right by 1-biased bits with exponent 0. Example: biased 0 turns fraction 0.5
            // into 0.25 (mantissa 2^62), which the reader decodes as 2^62 * 2^(1-16383-63) =
            // 2^-16383.
            fraction = std::ldexp(fraction, biased - 1);
            biased = 0;
        }
        // A fraction in [0.5, 1) scaled by 2^64 lies in [2^63, 2^64), so it fits in 64 bits with
        // the integer bit set. When long double is a double, only the top 53 bits can be non-zero.
        mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
        exponent = static_cast<uint16_t>(biased);
    }
    for (int i = 0; i < 8; i++) U8(static_cast<uint8_t>(mantissa >> (8 * i)));
    U16(static_cast<uint16_t>(exponent | (negative ? 0x8000 : 0)));
}

// Example: "AB" with capacity 4 is written as 02 41 42 00 00. Text longer than capacity is cut to
// it, and the output is always capacity+1 bytes.
void TByteWriter::ShortString(const std::string& text, size_t capacity) {
    size_t length = text.size() < capacity ? text.size() : capacity;
    U8(static_cast<uint8_t>(length));
    for (size_t i = 0; i < capacity; i++) U8(i < length ? static_cast<uint8_t>(text[i]) : 0);
}

bool TByteReader::Take(size_t count) {
    // The failed check makes the error sticky. The position check keeps size-position from
    // wrapping. Take only checks; it never advances position.
    if (failed || position > bytes.size() || bytes.size() - position < count) {
        failed = true;
        return false;
    }
    return true;
}

uint8_t TByteReader::U8() {
    if (!Take(1)) return 0;
    return bytes[position++];
}

uint16_t TByteReader::U16() {
    if (!Take(2)) return 0;
    // The bytes are promoted to int before the shift, so the high byte is not lost.
    uint16_t value = static_cast<uint16_t>(bytes[position] | (bytes[position + 1] << 8));
    position += 2;
    return value;
}

int32_t TByteReader::I32() {
    if (!Take(4)) return 0;
    uint32_t bits = 0;
    for (int i = 0; i < 4; i++) bits |= static_cast<uint32_t>(bytes[position++]) << (8 * i);
    return static_cast<int32_t>(bits);
}

double TByteReader::F64() {
    if (!Take(8)) return 0;
    uint64_t bits = 0;
    for (int i = 0; i < 8; i++) bits |= static_cast<uint64_t>(bytes[position++]) << (8 * i);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

long double TByteReader::Ext80() {
    if (!Take(10)) return 0;
    uint64_t mantissa = 0;
    for (int i = 0; i < 8; i++) mantissa |= static_cast<uint64_t>(bytes[position++]) << (8 * i);
    // Take(10) already covered these two bytes, so this U16 always succeeds.
    uint16_t top = U16();
    bool negative = (top & 0x8000) != 0;
    int exponent = top & 0x7FFF;
    long double value;
    if (exponent == 0x7FFF) {
        // Shifting left drops the explicit integer bit. If nothing remains the value is infinity,
        // otherwise NaN, which matches the writer's two patterns.
        value = (mantissa << 1) == 0 ? INFINITY : NAN;
    } else {
        // Exponent 0 uses power 1, as denormals do. Example: mantissa 0x8000000000000000 with
        // exponent 16383 gives 2^63 * 2^-63 = 1.
        int power = (exponent == 0 ? 1 : exponent) - 16383 - 63;
        value = std::ldexp(static_cast<long double>(mantissa), power);
    }
    return negative ? -value : value;
}

std::string TByteReader::ShortString(size_t capacity) {
    // The length byte is read first. If the capacity bytes are then missing, the result is empty
    // and the reader is marked failed.
    size_t length = U8();
    if (!Take(capacity)) return std::string();
    if (length > capacity) length = capacity;
    std::string text(reinterpret_cast<const char*>(&bytes[position]), length);
    // On success the reader moves past all capacity bytes, whatever the length, so the next field
    // starts where the writer put it.
    position += capacity;
    return text;
}

void TByteReader::Skip(size_t count) {
    // If the bytes are not there, position stays put and the reader is marked failed.
    if (Take(count)) position += count;
}
