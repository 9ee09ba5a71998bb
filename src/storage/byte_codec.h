// Little-endian readers and writers for the game's fixed-size binary records: explicit widths,
// bounds checks and a sticky error flag; never a struct copied as bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using TBytes = std::vector<uint8_t>;

class TByteWriter {
public:
    void U8(uint8_t value) { bytes.push_back(value); }
    void Bool(bool value) { U8(value ? 1 : 0); }
    void U16(uint16_t value);
    void I32(int32_t value);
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

class TByteReader {
public:
    TByteReader(const TBytes& source, size_t start = 0) : bytes(source), position(start) {}

    uint8_t U8();
    bool Bool() { return U8() != 0; }
    uint16_t U16();
    int32_t I32();
    double F64();
    long double Ext80();
    // Reads a length byte and capacity character bytes; a length above capacity is cut to it.
    std::string ShortString(size_t capacity);
    void Skip(size_t count);

    // True once any read ran past the end; reads past the end give zeros.
    bool Failed() const { return failed; }
    size_t Position() const { return position; }

private:
    bool Take(size_t count);
    const TBytes& bytes;
    size_t position;
    bool failed = false;
};
