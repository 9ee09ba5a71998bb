// Whole-file reads and atomic writes of the game's small files, and the setting aside of a
// damaged one so that the player's data is never lost.
#pragma once

#include <string>

#include "bytes/byte_codec.h"

enum class TRecordRead {
    Missing,  // no such file
    Good,     // read
    Damaged,  // not a regular file, unreadable, or of a size its contents cannot have
};

// Reads the file at path expecting at least size bytes; only the first size bytes are kept
// (more is never read). problem, when given, says what is wrong with a damaged file.
TRecordRead ReadRecordFile(const std::string& path, size_t size, TBytes& bytes,
                           std::string* problem = nullptr);

// Reads the whole file at path when it holds at most maxBytes bytes; a longer one is damaged.
TRecordRead ReadWholeFile(const std::string& path, size_t maxBytes, TBytes& bytes,
                          std::string* problem = nullptr);

struct TSetAside {
    bool Kept = false;
    std::string KeptAs;  // the damaged copy's path
    std::string Error;   // why it could not be kept aside
};

// Renames a damaged file to the first free name of "<path>.bad", "<path>.bad.2", ...: an
// earlier damaged copy is never replaced. When it cannot be renamed it is left as it is.
TSetAside SetFileAside(const std::string& path);

// Replaces the file at path with bytes: written to a new temporary file of this write's own in
// the same folder ("<path>.<process>-<write>.new", created exclusively, never through a link),
// flushed, then renamed over the old one, so a crash never leaves a truncated file and two
// writers at once never spoil each other's write. Temporary files that ended writers left are
// removed first. False (and a reason in error) when it could not be written; the old file is
// then left as it was.
bool WriteFileAtomically(const std::string& path, const TBytes& bytes, std::string& error);

bool FileExists(const std::string& path);
bool RemoveFile(const std::string& path);
