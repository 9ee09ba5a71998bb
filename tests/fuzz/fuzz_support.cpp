// The fuzz targets' shared helpers.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/game_path.h"

std::vector<std::string_view> SplitParts(std::span<const uint8_t> data, size_t most) {
    // The pieces are views into data, so data must outlive the vector that is returned.
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    std::vector<std::string_view> parts;
    size_t start = 0;
    // With most at zero the result is empty. Given "a", the separator, "b" and most 1, the result
    // is only "a", because the loop stops before looking past the first separator.
    while (parts.size() < most) {
        const size_t end = text.find(PartSeparator, start);
        if (end == std::string_view::npos) {
            // When no separator is left, the rest becomes the last piece, so a trailing separator
            // gives a final empty piece.
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + PartSeparator.size();
    }
    return parts;
}

// The inverse of SplitParts: splitting the result with most set to parts.size() gives parts back,
// provided no part holds the separator. An empty vector joins to "", which SplitParts reads as one
// empty piece.
std::string JoinParts(const std::vector<std::string>& parts) {
    std::string joined;
    for (size_t i = 0; i < parts.size(); i++) {
        if (i > 0) joined += PartSeparator;
        joined += parts[i];
    }
    return joined;
}

TFuzzFolder::TFuzzFolder() {
    std::random_device device;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // Random names are tried until create_directory makes a new folder. A false result without an
    // error means that name already exists, so the loop tries another; a real error ends the run.
    for (;;) {
        path = base / ("coopward-fuzz-" + std::to_string(device()));
        std::error_code error;
        if (std::filesystem::create_directory(path, error)) break;
        if (error) FuzzFault(__FILE__, __LINE__, "cannot make a folder in " + base.string());
    }
    // The game is pointed at the new folder before Clear, so the "data" folder is made in the game
    // folder itself.
    SetGameDirectory(path.string());
    Clear();
}

TFuzzFolder::~TFuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void TFuzzFolder::Clear() {
    // Errors are collected and ignored: an iteration that fails simply removes nothing, and "data"
    // is still attempted.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        std::filesystem::remove_all(entry.path(), error);
    std::filesystem::create_directory(path / "data", error);
}

void TFuzzFolder::Write(const std::string& relative, std::string_view bytes) const {
    const std::filesystem::path file = path / relative;
    std::error_code error;
    // Missing parent folders of relative are made first, so nested paths can be written straight
    // into an empty folder.
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream is checked once, after the write, which catches both a failed open and a failed
    // write.
    if (!out) FuzzFault(__FILE__, __LINE__, "cannot write " + file.string());
}

void FuzzFault(const char* file, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s\n", file, line, what.c_str());
    // The message is flushed so that it is out before abort ends the process.
    std::fflush(stderr);
    std::abort();
}
