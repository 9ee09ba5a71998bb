// Record files on disk.
#include "storage/record_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/platform.h"

TRecordRead ReadRecordFile(const std::string& path, size_t size, TBytes& bytes) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return TRecordRead::Missing;
    std::ifstream file(path, std::ios::binary);
    bytes.clear();
    if (file) bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad() || !file.is_open() || bytes.size() < size) {
        file.close();
        std::filesystem::rename(path, path + ".bad", error);
        return TRecordRead::Damaged;
    }
    return TRecordRead::Good;
}

bool WriteFileAtomically(const std::string& path, const TBytes& bytes, std::string& error) {
    std::string temporary = path + ".new";
    if (!Platform::WriteFileDurably(temporary, bytes.data(), bytes.size(), error)) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, path, renameError);
    if (renameError) {
        error = renameError.message();
        std::filesystem::remove(temporary, renameError);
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
