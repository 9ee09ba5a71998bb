// The entries' recording files.
#include "storage/entry_recordings.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/player_path.h"
#include "storage/record_file.h"

namespace {

constexpr const char* Prefix = "replay-";
constexpr const char* Suffix = ".cwrp";
// Hours of play take some megabytes; a larger file is none of ours.
constexpr size_t MostRecordingBytes = 64u << 20;

// Example of the result: "replay-" followed by 16 hex digits and ".cwrp". Two entries with the
// same name and score get the same file.
std::string FileName(const TRecordEntry& entry) {
    uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a of the name's bytes, a zero, the score
    auto add = [&hash](uint8_t byte) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    };
    for (char c : entry.Name) add(static_cast<uint8_t>(c));
    // The zero separator keeps the name's bytes apart from the score's bytes in the hash.
    add(0);
    for (int shift = 0; shift < 32; shift += 8)
        add(static_cast<uint8_t>(static_cast<uint32_t>(entry.Score) >> shift));
    char name[48];
    // The name is 7 + 16 + 5 characters plus the terminator, well within 48.
    std::snprintf(name, sizeof name, "%s%016llx%s", Prefix, static_cast<unsigned long long>(hash), Suffix);
    return name;
}

}  // namespace

std::string EntryRecordingPath(const TRecordEntry& entry) {
    return ResolvePlayerPath("data\\" + FileName(entry));
}

bool WriteEntryRecording(const TRecordEntry& entry, const TBytes& bytes, std::string& error) {
    return WriteFileAtomically(EntryRecordingPath(entry), bytes, error);
}

std::optional<TBytes> ReadEntryRecording(const TRecordEntry& entry) {
    TBytes bytes;
    std::string error;
    // Reads up to one byte past the limit so that an oversized file can be recognised and
    // rejected. Missing, unreadable or not-regular files all give nullopt.
    if (Platform::ReadRegularFile(EntryRecordingPath(entry), MostRecordingBytes + 1, bytes, error) !=
            Platform::TFileRead::Ok ||
        bytes.size() > MostRecordingBytes)
        return std::nullopt;
    return bytes;
}

void DropRecordingsNotIn(const TRecords& records) {
    std::set<std::string> kept;
    for (const TRecordEntry& entry : records.Entries) kept.insert(FileName(entry));
    // Every recording path differs only in its file name, so the folder of any entry's path is the
    // folder of all of them.
    const std::filesystem::path folder =
        std::filesystem::path(EntryRecordingPath(records.Entry(1))).parent_path();
    std::error_code code;
    std::vector<std::filesystem::path> unused;
    // Iteration stops at the first directory error. Removal waits until after the loop so the
    // folder is not changed while it is listed.
    for (std::filesystem::directory_iterator file(folder, code), end; !code && file != end;
         file.increment(code)) {
        const std::string name = file->path().filename().string();
        // Only names with this file's prefix and suffix are considered, so other files in the
        // folder are never removed.
        if (name.starts_with(Prefix) && name.ends_with(Suffix) && !kept.contains(name))
            unused.push_back(file->path());
    }
    for (const auto& path : unused) RemoveFile(path.string());
}
