// The restart record ("data\boss.dat", 6 bytes): a one-shot note the program leaves for its own
// next start when it restarts itself.
#pragma once

#include <cstdint>

#include "bytes/byte_codec.h"

struct TBossRecord {
    bool StartVisible = false;     // false: the new instance starts minimised
    uint8_t SavedState = 0;        // the game state to resume
    bool SavedMenuScene = false;   // the menu scene flag to resume
    bool Restored = false;         // in memory: a record was read at start-up
    bool OpenMoreGames = false;    // open "moregames.url" after the restart
    bool OpenOnlineTable = false;  // open the online high-score table after the restart

    bool operator==(const TBossRecord&) const = default;
};

inline constexpr size_t BossRecordSize = 6;

TBytes EncodeBossRecord(const TBossRecord& record);
TBossRecord DecodeBossRecord(const TBytes& bytes);  // bytes holds at least BossRecordSize
