// Record files on disk.
#include "storage/record_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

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
#ifdef _WIN32
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = file && std::fflush(file) == 0 && written;
    if (file) std::fclose(file);
#else
    int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool written = descriptor >= 0;
    size_t done = 0;
    while (written && done < bytes.size()) {
        ssize_t count = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        written = count > 0;
        if (written) done += static_cast<size_t>(count);
    }
    written = written && fsync(descriptor) == 0;
    if (descriptor >= 0) close(descriptor);
#endif
    if (!written) {
        error = std::strerror(errno);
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
