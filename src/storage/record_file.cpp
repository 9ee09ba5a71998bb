// Record files on disk, through the platform's careful reads and writes.
#include "storage/record_file.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace {

// Damaged copies kept beside a file at most; past this the file is left as it is.
constexpr int MostDamagedCopies = 1000;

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

bool NameTaken(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

}  // namespace

TRecordRead ReadRecordFile(const std::string& path, size_t size, TBytes& bytes, std::string* problem) {
    const TRecordRead read = Read(path, size, bytes, problem);
    if (read != TRecordRead::Good) return read;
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
    const std::string temporary = path + ".new";
    if (!Platform::WriteNewFileDurably(temporary, bytes.data(), bytes.size(), error)) {
        std::error_code ignored;
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(temporary, ignored)))
            std::filesystem::remove(temporary, ignored);
        return false;
    }
    if (!Platform::ReplaceFile(temporary, path, error)) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool RemoveFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::remove(path, error);
}
