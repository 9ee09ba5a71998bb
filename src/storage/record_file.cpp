// Record files on disk, through the platform's careful reads and writes.
#include "storage/record_file.h"

#include <atomic>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "platform/files.h"

namespace {

// Damaged copies kept beside a file at most; past this the file is left as it is.
constexpr int MostDamagedCopies = 1000;

// Missing gives no problem text. The return after the switch covers values outside the
// enumeration.
TRecordRead Read(const std::string& path, size_t maxBytes, TBytes& bytes, std::string* problem) {
    std::string error;
    switch (Platform::ReadRegularFile(path, maxBytes, bytes, error)) {
        case Platform::TFileRead::Ok:
            return TRecordRead::Good;
        case Platform::TFileRead::Missing:
            return TRecordRead::Missing;
        case Platform::TFileRead::NotRegular:
            if (problem) *problem = "it is not a file";
            return TRecordRead::Damaged;
        case Platform::TFileRead::Unreadable:
            if (problem) *problem = "it could not be read (" + error + ")";
            return TRecordRead::Damaged;
    }
    return TRecordRead::Damaged;
}

// Every write has a temporary file of its own, "<file>.<process>-<write>.new", so two writers of
// one file (two copies of the game started together, two threads) never take each other's.
std::atomic<unsigned long> WritesMade{0};
// Guards WritesUnderWay, which the writers and the leftover cleaning of this process share.
std::mutex WritingLock;
std::set<unsigned long> WritesUnderWay;  // of this process, their temporary files in use

struct TTemporaryName {
    unsigned long Process = 0;
    unsigned long Write = 0;
};

// Whether name is a temporary file of file's: "<file>.new" (its older name, with no owner) or
// "<file>.<process>-<write>.new".
bool IsTemporaryOf(const std::string& name, const std::string& file, TTemporaryName& owner) {
    const std::string suffix = ".new";
    if (name.size() < file.size() + suffix.size() || name.compare(0, file.size(), file) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string middle = name.substr(file.size(), name.size() - file.size() - suffix.size());
    owner = TTemporaryName();
    if (middle.empty()) return true;
    // Example: middle ".1234-7" has its dash at 5, giving process "1234" and write "7". dash < 2
    // rejects an empty process number.
    const size_t dash = middle.find('-');
    // At most 19 digits each: within an unsigned long.
    if (middle[0] != '.' || dash == std::string::npos || dash < 2 || dash > 20 || dash + 1 == middle.size() ||
        middle.size() - dash - 1 > 19)
        return false;
    // Every character other than the leading dot and the one dash must be a digit, so a second
    // dash or a sign rejects the name.
    for (size_t i = 1; i < middle.size(); i++) {
        if (i != dash && !std::isdigit(static_cast<unsigned char>(middle[i]))) return false;
    }
    owner.Process = std::stoul(middle.substr(1, dash - 1));
    owner.Write = std::stoul(middle.substr(dash + 1));
    return true;
}

// Removes what interrupted writes left beside path: temporary files whose writer has ended (a
// folder of such a name is left alone). Another running writer's are never touched.
void RemoveLeftoverTemporaries(const std::filesystem::path& path) {
    // A bare file name is looked for in the current folder.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string file = path.filename().string();
    const unsigned long self = Platform::ProcessId();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        TTemporaryName owner;
        if (!IsTemporaryOf(entries->path().filename().string(), file, owner)) continue;
        // A temporary of this process that is not listed is left over from an earlier write of
        // this process, and is removed.
        if (owner.Process == self) {
            const std::lock_guard<std::mutex> lock(WritingLock);
            if (WritesUnderWay.count(owner.Write)) continue;
        } else if (owner.Process != 0 && Platform::ProcessRuns(owner.Process)) {
            continue;
        }
        std::error_code ignored;
        // symlink_status judges a link itself, not its target, so only real folders are skipped.
        if (std::filesystem::is_directory(std::filesystem::symlink_status(entries->path(), ignored)))
            continue;
        std::filesystem::remove(entries->path(), ignored);
    }
}

bool NameTaken(const std::string& path) {
    std::error_code error;
    // Anything present, including a dangling link, counts as taken.
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

}  // namespace

TRecordRead ReadRecordFile(const std::string& path, size_t size, TBytes& bytes, std::string* problem) {
    const TRecordRead read = Read(path, size, bytes, problem);
    if (read != TRecordRead::Good) return read;
    // Example problem text: "3 bytes, shorter than its record of 6".
    if (bytes.size() < size) {
        if (problem) {
            *problem =
                std::to_string(bytes.size()) + " bytes, shorter than its record of " + std::to_string(size);
        }
        return TRecordRead::Damaged;
    }
    return TRecordRead::Good;
}

TRecordRead ReadWholeFile(const std::string& path, size_t maxBytes, TBytes& bytes, std::string* problem) {
    // Reads one byte more than maxBytes so that a longer file can be told apart from one of
    // exactly maxBytes.
    const TRecordRead read = Read(path, maxBytes + 1, bytes, problem);
    if (read != TRecordRead::Good) return read;
    if (bytes.size() > maxBytes) {
        if (problem) *problem = "it is longer than " + std::to_string(maxBytes) + " bytes";
        return TRecordRead::Damaged;
    }
    return TRecordRead::Good;
}

TSetAside SetFileAside(const std::string& path) {
    TSetAside aside;
    // Example: with path.bad and path.bad.2 present, the file goes to path.bad.3. A failed rename
    // on the first free name ends the search.
    for (int copy = 1; copy <= MostDamagedCopies; copy++) {
        const std::string name = path + ".bad" + (copy == 1 ? std::string() : "." + std::to_string(copy));
        if (NameTaken(name)) continue;
        std::error_code error;
        std::filesystem::rename(path, name, error);
        if (!error) {
            aside.Kept = true;
            aside.KeptAs = name;
        } else {
            aside.Error = error.message();
        }
        return aside;
    }
    aside.Error = "there are already " + std::to_string(MostDamagedCopies) + " damaged copies";
    return aside;
}

bool WriteFileAtomically(const std::string& path, const TBytes& bytes, std::string& error) {
    // The write number is registered before cleaning, so this write's own temporary is never taken
    // for a leftover.
    const unsigned long write = ++WritesMade;
    {
        const std::lock_guard<std::mutex> lock(WritingLock);
        WritesUnderWay.insert(write);
    }
    RemoveLeftoverTemporaries(path);
    const std::string temporary =
        path + "." + std::to_string(Platform::ProcessId()) + "-" + std::to_string(write) + ".new";
    bool written = Platform::WriteNewFileDurably(temporary, bytes.data(), bytes.size(), error);
    if (!written) {
        std::error_code ignored;
        // A partial temporary is removed unless a folder stands at that name.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(temporary, ignored)))
            std::filesystem::remove(temporary, ignored);
    } else if (!Platform::ReplaceFile(temporary, path, error)) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        written = false;
    }
    // The write is unregistered whether it succeeded or not.
    const std::lock_guard<std::mutex> lock(WritingLock);
    WritesUnderWay.erase(write);
    return written;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    // False for a missing path, a folder or any error.
    return std::filesystem::is_regular_file(path, error);
}

bool RemoveFile(const std::string& path) {
    std::error_code error;
    // True only when something was removed; a missing file gives false.
    return std::filesystem::remove(path, error);
}
