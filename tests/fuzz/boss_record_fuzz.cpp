// The restart record as start-up decodes it, from bytes of any length: written back it reads
// the same.
#include "fuzz_support.h"
#include "storage/boss_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TBytes bytes(data, data + size);
    const TBossRecord record = DecodeBossRecord(bytes);
    const TBytes written = EncodeBossRecord(record);
    FUZZ_CHECK(written.size() == BossRecordSize, "the restart record has the wrong size");
    FUZZ_CHECK(DecodeBossRecord(written) == record, "the restart record does not read back as written");
    return 0;
}
