// The recordings of the high-score table's entries: a file for each entry that has one, in the
// player's folder beside the records file ("data\replay-<key>.cwrp"), named by the entry's name
// and score, so that the records file keeps its layout and an entry moving down the table keeps
// its recording.
#pragma once

#include <optional>
#include <string>

#include "bytes/byte_codec.h"
#include "storage/records.h"

// The recording file of entry (whether it exists or not).
std::string EntryRecordingPath(const TRecordEntry& entry);

// Keeps bytes as entry's recording; false, with the reason in error, when it could not be written.
bool WriteEntryRecording(const TRecordEntry& entry, const TBytes& bytes, std::string& error);

// The bytes of entry's recording, when it has one that can be read.
std::optional<TBytes> ReadEntryRecording(const TRecordEntry& entry);

// Removes the recordings of entries no longer in the table.
void DropRecordingsNotIn(const TRecords& records);
