// The one little-endian reader and writer of every binary format the game and its engine read
// and write: explicit widths, bounds checks and a sticky error flag; never a struct copied as
// bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using TBytes = std::vector<uint8_t>;

class TByteWriter {
public:
    void U8(uint8_t value) { bytes.push_back(value); }
    void Bool(bool value) { U8(value ? 1 : 0); }
    void U16(uint16_t value);
    void U32(uint32_t value);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F64(double value);
    void Ext80(long double value);  // the 10 bytes of an 80-bit extended value
    // A length byte and exactly capacity character bytes (zeros after the text).
    void ShortString(const std::string& text, size_t capacity);
    void Zeros(size_t count) { bytes.insert(bytes.end(), count, 0); }

    const TBytes& Bytes() const { return bytes; }
    size_t Size() const { return bytes.size(); }

private:
    TBytes bytes;
};

// Reads from bytes that outlive it. Reading past the end sets a sticky failure flag and yields
// zeros (or nothing), so a reader checks Failed() once at the end.
class TByteReader {
public:
    explicit TByteReader(std::span<const uint8_t> source) : data(source) {}

    uint8_t U8();
    bool Bool() { return U8() != 0; }
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    double F64();
    long double Ext80();
    // Reads a length byte and capacity character bytes; a length above capacity is cut to it.
    std::string ShortString(size_t capacity);
    // The next count bytes, empty (and failed) when fewer remain.
    std::span<const uint8_t> Bytes(size_t count);
    // The next bytes are exactly text; failed otherwise.
    bool Expect(std::string_view text);
    void Skip(size_t count) { Take(count); }

    bool Failed() const { return failed; }
    size_t Position() const { return position; }
    size_t Remaining() const { return data.size() - position; }

private:
    // Moves past count bytes and returns where they start; nullptr (and failed) when fewer remain.
    const uint8_t* Take(size_t count);

    std::span<const uint8_t> data;
    size_t position = 0;
    bool failed = false;
};
