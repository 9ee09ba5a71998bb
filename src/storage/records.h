// The table of the ten best scores ("data\records.dat", 160 bytes), and how a new score
// qualifies for it and enters it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "bytes/byte_codec.h"

struct TRecordEntry {
    std::string Name;  // at most 10 characters, in the game's encoding
    int32_t Score = 0;

    bool operator==(const TRecordEntry&) const = default;
};

// Entries 1..10 are Entries[0..9]; entry 1 is the best.
struct TRecords {
    std::array<TRecordEntry, 10> Entries;

    TRecordEntry& Entry(int rank) { return Entries.at(static_cast<size_t>(rank - 1)); }
    const TRecordEntry& Entry(int rank) const { return Entries.at(static_cast<size_t>(rank - 1)); }
    bool operator==(const TRecords&) const = default;
};

inline constexpr size_t RecordsFileSize = 160;
inline constexpr size_t RecordNameCapacity = 10;

// Ten entries of the default name with 1000, 900, ... 100.
TRecords DefaultRecords();

// The place a score takes: the smallest rank whose score is lower, or 0 when it does not
// qualify (an equal score does not count, so a new score goes below equal ones).
int RecordRankFor(const TRecords& records, int32_t score);

// Moves the entries from rank down by one (the old tenth is lost) and puts name and score at rank.
void InsertRecord(TRecords& records, int rank, const std::string& name, int32_t score);

TBytes EncodeRecords(const TRecords& records);
TRecords DecodeRecords(const TBytes& bytes);  // bytes holds at least RecordsFileSize
