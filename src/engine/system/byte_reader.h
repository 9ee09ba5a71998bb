// A bounds-checked little-endian reader over bytes in memory. Reading past the end sets a
// sticky failure flag and yields zeros, so a reader checks Failed() once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class TByteReader {
public:
    explicit TByteReader(std::span<const uint8_t> bytes) : data(bytes) {}

    uint8_t U8() { return Take(1) ? data[position - 1] : 0; }
    uint16_t U16() {
        if (!Take(2)) return 0;
        return static_cast<uint16_t>(data[position - 2] | data[position - 1] << 8);
    }
    uint32_t U32() {
        if (!Take(4)) return 0;
        const uint8_t* p = &data[position - 4];
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    // The next n bytes, empty (and failed) when fewer remain.
    std::span<const uint8_t> Bytes(size_t n) {
        if (!Take(n)) return {};
        return data.subspan(position - n, n);
    }
    bool Expect(std::string_view text) {
        auto bytes = Bytes(text.size());
        if (failed) return false;
        if (std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()) != text)
            failed = true;
        return !failed;
    }
    void Skip(size_t n) { Take(n); }

    size_t Position() const { return position; }
    size_t Remaining() const { return data.size() - position; }
    bool Failed() const { return failed; }

private:
    bool Take(size_t n) {
        if (failed || n > data.size() - position) {
            failed = true;
            return false;
        }
        position += n;
        return true;
    }

    std::span<const uint8_t> data;
    size_t position = 0;
    bool failed = false;
};
