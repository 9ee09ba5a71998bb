// Reading and writing the player's small files safely: never blocking on or reading without end
// from what is not a regular file, never writing through a link, and replacing a file in one
// step that survives a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

enum class TFileRead {
    Ok,          // bytes holds the file's start, at most maxBytes bytes
    Missing,     // no such file
    NotRegular,  // a folder, a pipe, a device...: not a file to read
    Unreadable,  // it exists but could not be opened or read
};

// Reads at most maxBytes bytes of the regular file at path. The file is opened without
// blocking, so a pipe or a device never holds the caller up.
TFileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                          std::string& error);

// Creates path anew with size bytes and flushes them to the disk. A stale file or link of that
// name is removed first, and the new file is created exclusively, never through a link. False,
// with the system's reason in error, when any step failed.
bool WriteNewFileDurably(const std::string& path, const uint8_t* data, size_t size, std::string& error);

// Puts from in the place of to in one step (to, if it exists, is replaced), and makes the
// change itself durable. False, with the reason in error, when it could not be done.
bool ReplaceFile(const std::string& from, const std::string& to, std::string& error);

// This process's id, and whether the process of that id still runs (when unsure: it runs).
unsigned long ProcessId();
bool ProcessRuns(unsigned long id);

}  // namespace Platform
