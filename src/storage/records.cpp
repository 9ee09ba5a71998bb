// Each entry is 16 bytes: the name (length + 10 characters), one padding byte, the score (i32).
#include "storage/records.h"

namespace {
constexpr const char* DefaultRecordName = "Coop";
}

TRecords DefaultRecords() {
    TRecords records;
    // Ranks get (11 - rank) * 100 points, so rank 1 holds 1000 and rank 10 holds 100.
    for (int rank = 1; rank <= 10; rank++) records.Entry(rank) = {DefaultRecordName, (11 - rank) * 100};
    return records;
}

int RecordRankFor(const TRecords& records, int32_t score) {
    int rank = 0;
    // Walking from rank 10 up to rank 1 overwrites rank each time the score is higher, so the
    // smallest beaten rank remains. Against the defaults, 550 beats 500 through 100 and ends at 6,
    // while 500 only beats 400 and ends at 7.
    for (int i = 10; i >= 1; i--) {
        if (score > records.Entry(i).Score) rank = i;
    }
    return rank;
}

void InsertRecord(TRecords& records, int rank, const std::string& name, int32_t score) {
    if (rank < 1 || rank > 10) return;
    // Shifting from the bottom up moves each entry before it is overwritten; rank 10 skips the
    // loop and is simply replaced.
    for (int i = 9; i >= rank; i--) records.Entry(i + 1) = records.Entry(i);
    records.Entry(rank) = {name.substr(0, RecordNameCapacity), score};
}

TBytes EncodeRecords(const TRecords& records) {
    TByteWriter writer;
    // Each entry is 11 name bytes, 1 zero and 4 score bytes, so ten entries make RecordsFileSize.
    for (const TRecordEntry& entry : records.Entries) {
        writer.ShortString(entry.Name, RecordNameCapacity);
        writer.Zeros(1);
        writer.I32(entry.Score);
    }
    return writer.Bytes();
}

TRecords DecodeRecords(const TBytes& bytes) {
    TByteReader reader(bytes);
    TRecords records;
    for (TRecordEntry& entry : records.Entries) {
        entry.Name = reader.ShortString(RecordNameCapacity);
        reader.Skip(1);
        entry.Score = reader.I32();
    }
    return records;
}
