// Offsets 0 StartVisible, 1 SavedState, 2 SavedMenuScene, 3 Restored, 4 OpenMoreGames,
// 5 OpenOnlineTable.
#include "storage/boss_record.h"

// Writes one byte per field in this order, six in all (BossRecordSize). The order must match
// DecodeBossRecord and the offsets at the top of this file.
TBytes EncodeBossRecord(const TBossRecord& record) {
    TByteWriter writer;
    writer.Bool(record.StartVisible);
    writer.U8(record.SavedState);
    writer.Bool(record.SavedMenuScene);
    writer.Bool(record.Restored);
    writer.Bool(record.OpenMoreGames);
    writer.Bool(record.OpenOnlineTable);
    return writer.Bytes();
}

// The reader gives zeros past the end of bytes, so a short buffer leaves the remaining fields
// false or 0 rather than failing.
TBossRecord DecodeBossRecord(const TBytes& bytes) {
    TByteReader reader(bytes);
    TBossRecord record;
    record.StartVisible = reader.Bool();
    record.SavedState = reader.U8();
    record.SavedMenuScene = reader.Bool();
    record.Restored = reader.Bool();
    record.OpenMoreGames = reader.Bool();
    record.OpenOnlineTable = reader.Bool();
    return record;
}
