// POSIX and Windows branches of the careful file operations.
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <limits>

#ifdef _WIN32
#include <windows.h>
// windows.h names its own ReplaceFileA so; ours is Platform::ReplaceFile.
#undef ReplaceFile
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Platform {

#ifdef _WIN32

namespace {
std::string LastError() { return "Windows error " + std::to_string(GetLastError()); }
}  // namespace

// The Windows branch checks the attributes first, so a missing file or a folder is told apart
// before anything is opened.
TFileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                          std::string& error) {
    // Cleared first, so a Missing, NotRegular or failed-open return leaves bytes empty. After a
    // failed read, bytes holds what was read before the failure.
    bytes.clear();
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        // A missing file, or a missing folder on the way to it, counts as Missing. Any other
        // failure is Unreadable, with its reason.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return TFileRead::Missing;
        error = LastError();
        return TFileRead::Unreadable;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return TFileRead::NotRegular;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = LastError();
        return TFileRead::Unreadable;
    }
    // A pipe or a character device passes the attribute check, so the handle's type is checked as
    // well.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return TFileRead::NotRegular;
    }
    bytes.resize(maxBytes);
    size_t done = 0;
    bool ok = true;
    while (done < maxBytes) {
        DWORD count = 0;
        // Each ReadFile asks for at most 0x10000000 bytes, so the request always fits the DWORD
        // count.
        const DWORD chunk = static_cast<DWORD>(maxBytes - done > 0x10000000 ? 0x10000000 : maxBytes - done);
        if (!ReadFile(file, bytes.data() + done, chunk, &count, nullptr)) {
            ok = false;
            error = LastError();
            break;
        }
        if (count == 0) break;
        done += count;
    }
    CloseHandle(file);
    bytes.resize(done);
    return ok ? TFileRead::Ok : TFileRead::Unreadable;
}

bool WriteNewFileDurably(const std::string& path, const uint8_t* data, size_t size, std::string& error) {
    // The result is ignored: when the name cannot be removed, CREATE_NEW below fails instead.
    DeleteFileA(path.c_str());
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    bool written = file != INVALID_HANDLE_VALUE;
    size_t done = 0;
    while (written && done < size) {
        DWORD count = 0;
        const DWORD chunk = static_cast<DWORD>(size - done > 0x40000000 ? 0x40000000 : size - done);
        // A write that reports zero bytes is a failure, so the loop cannot spin without making
        // progress.
        written = WriteFile(file, data + done, chunk, &count, nullptr) && count > 0;
        done += count;
    }
    written = written && FlushFileBuffers(file);
    if (!written) error = LastError();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return written;
}

bool ReplaceFile(const std::string& from, const std::string& to, std::string& error) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = LastError();
    return false;
}

unsigned long ProcessId() { return GetCurrentProcessId(); }

bool ProcessRuns(unsigned long id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    // Only ERROR_INVALID_PARAMETER means that no process has this id. Any other failure, such as a
    // denied access, counts as running.
    if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool runs = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}

#else

TFileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                          std::string& error) {
    bytes.clear();
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, and O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return TFileRead::Missing;
        error = std::strerror(errno);
        return errno == EISDIR ? TFileRead::NotRegular : TFileRead::Unreadable;
    }
    struct stat status;
    // fstat runs on the open descriptor, so the file checked is the file read, even if the path
    // changes in between.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return TFileRead::NotRegular;
    }
    // One byte beyond the stated size is asked for, so a file that grew after fstat reads as
    // longer than its size. For example, with st_size 100 and maxBytes 4096, wanted is 101. A file
    // of maxBytes or more is read up to maxBytes.
    const size_t wanted =
        static_cast<size_t>(status.st_size) < maxBytes ? static_cast<size_t>(status.st_size) + 1 : maxBytes;
    bytes.resize(wanted);
    size_t done = 0;
    bool ok = true;
    while (done < wanted) {
        const ssize_t count = read(descriptor, bytes.data() + done, wanted - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            ok = false;
            error = std::strerror(errno);
            break;
        }
        if (count == 0) break;
        done += static_cast<size_t>(count);
    }
    close(descriptor);
    bytes.resize(done);
    return ok ? TFileRead::Ok : TFileRead::Unreadable;
}

bool WriteNewFileDurably(const std::string& path, const uint8_t* data, size_t size, std::string& error) {
    // unlink removes a link itself, not its target. ENOENT only means that there was nothing to
    // remove.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = std::strerror(errno);
        return false;
    }
    // O_EXCL fails when anything, a dangling link included, still holds the name. O_NOFOLLOW adds
    // the refusal of a final link. The mode 0644 is then reduced by the umask.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool written = descriptor >= 0;
    size_t done = 0;
    while (written && done < size) {
        const ssize_t count = write(descriptor, data + done, size - done);
        if (count < 0 && errno == EINTR) continue;
        written = count > 0;
        if (written) done += static_cast<size_t>(count);
    }
    written = written && fsync(descriptor) == 0;
    if (!written) error = std::strerror(errno);
    if (descriptor >= 0) close(descriptor);
    return written;
}

bool ReplaceFile(const std::string& from, const std::string& to, std::string& error) {
    if (rename(from.c_str(), to.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // The new name must reach the disk too, or a power cut could bring the old file back.
    const size_t slash = to.find_last_of('/');
    // For example, "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives ".".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : to.substr(0, slash));
    const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        // A failed open or fsync of the folder is not reported: the rename itself has already
        // succeeded.
        fsync(directory);
        close(directory);
    }
    return true;
}

unsigned long ProcessId() { return static_cast<unsigned long>(getpid()); }

bool ProcessRuns(unsigned long id) {
    // Id 0 is refused because kill with pid 0 would reach the whole process group, and larger ids
    // cannot be a pid_t.
    if (id == 0 || id > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) return false;
    // Signal 0 only checks that the process exists. EPERM means that it exists under another user,
    // so it counts as running.
    return kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

#endif

}  // namespace Platform
