// The high-score table as start-up decodes it, from bytes of any length: the table written back
// reads the same, and a new score is ranked and entered in any table without harm.
#include <climits>
#include <string>

#include "fuzz_support.h"
#include "storage/records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TBytes bytes(data, data + size);
    TRecords records = DecodeRecords(bytes);
    for (const TRecordEntry& entry : records.Entries)
        FUZZ_CHECK(entry.Name.size() <= RecordNameCapacity, "a name is longer than its field");
    const TBytes written = EncodeRecords(records);
    FUZZ_CHECK(written.size() == RecordsFileSize, "the table has the wrong size");
    FUZZ_CHECK(DecodeRecords(written) == records, "the table does not read back as it was written");

    // A table read from a file need not be in order: the rank is still a place in it.
    for (int32_t score : {INT32_MIN, -1, 0, 550, INT32_MAX, records.Entry(5).Score}) {
        const int rank = RecordRankFor(records, score);
        FUZZ_CHECK(rank >= 0 && rank <= 10, "a rank outside the table: " + std::to_string(rank));
        if (rank == 0) continue;
        FUZZ_CHECK(records.Entry(rank).Score < score, "a score ranked above one it does not beat");
        TRecords entered = records;
        InsertRecord(entered, rank, records.Entry(1).Name + "new", score);
        FUZZ_CHECK(entered.Entry(rank).Score == score, "the new score is not at its rank");
        FUZZ_CHECK(entered.Entry(rank).Name.size() <= RecordNameCapacity, "the new name is too long");
    }
    return 0;
}
