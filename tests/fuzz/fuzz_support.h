// What the fuzz targets share: one input split into the files of a reader that reads several,
// a temporary game folder, and the check that stops a run when a reader breaks its promise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Between the files of one input. Unlikely in the files themselves, and plain enough to see in
// a seed.
inline constexpr std::string_view PartSeparator = "\x1Epart\x1E";

// The pieces of data between separators, at most most of them (anything after the last is
// dropped); an input without a separator is one piece.
std::vector<std::string_view> SplitParts(std::span<const uint8_t> data, size_t most);
std::string JoinParts(const std::vector<std::string>& parts);

// A game folder of its own under the temporary folder, made the game folder for the process's
// life and removed at its end.
class TFuzzFolder {
public:
    TFuzzFolder();
    ~TFuzzFolder();
    TFuzzFolder(const TFuzzFolder&) = delete;
    TFuzzFolder& operator=(const TFuzzFolder&) = delete;

    // Everything inside removed; "data" made again, as the game's folder always has it.
    void Clear();
    void Write(const std::string& relative, std::string_view bytes) const;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// Reports what went wrong and aborts, which the fuzzer records as a crash with its input.
[[noreturn]] void FuzzFault(const char* file, int line, const std::string& what);

#define FUZZ_CHECK(condition, what)                            \
    do {                                                       \
        if (!(condition)) FuzzFault(__FILE__, __LINE__, what); \
    } while (false)
