// Whole-file reads and atomic writes of the game's small record files.
#pragma once

#include <string>

#include "bytes/byte_codec.h"

enum class TRecordRead {
    Missing,  // no such file
    Good,     // read, at least the record's size
    Damaged,  // shorter than its record or unreadable; it has been kept aside as <file>.bad
};

// Reads the file at path expecting at least size bytes. A damaged file is renamed to
// path + ".bad" (replacing an older one) so that the player's data is never lost.
TRecordRead ReadRecordFile(const std::string& path, size_t size, TBytes& bytes);

// Replaces the file at path with bytes: written to a temporary file in the same folder, flushed,
// then renamed over the old one, so a crash never leaves a truncated file. False (and a reason
// in error) when it could not be written; the old file is then left as it was.
bool WriteFileAtomically(const std::string& path, const TBytes& bytes, std::string& error);

bool FileExists(const std::string& path);
bool RemoveFile(const std::string& path);
