// The three files read at start-up and rewritten when they change: settings, high scores and
// the restart record, in the game folder's "data" (or, installed, in the player's own folder:
// platform/player_path.h).
#pragma once

#include <string>
#include <vector>

#include "storage/boss_record.h"
#include "storage/records.h"
#include "storage/settings.h"

struct TStartupLoad {
    bool bossRecordRead = false;        // a restart record was read (and deleted)
    std::vector<std::string> problems;  // what the player must be told, one message each
};

// Reads the three files. A missing settings or records file gets the defaults, written anew.
// A damaged file (too short, not a file, unreadable) is kept aside as <file>.bad (numbered
// when an older copy is there) and the defaults are used, written only when the damaged file
// could be set aside. A damaged restart record gives a normal start. A restart record that was
// read is deleted; one that cannot be deleted (a read-only folder) is used only when it is
// fresh, so it never brings the same restart back at every start.

TStartupLoad LoadStartupFiles(TSettings& settings, TRecords& records, TBossRecord& boss);

// How old a restart record that cannot be deleted may be and still be used: a restart writes it
// a moment before the new run reads it.
inline constexpr int FreshRestartSeconds = 60;

// The restart record at path was written within FreshRestartSeconds.
bool RestartRecordIsFresh(const std::string& path);

// Rewrite one file from its record; false with the file and the reason in error when it could
// not be written.
bool WriteSettingsFile(const TSettings& settings, std::string& error);
bool WriteRecordsFile(const TRecords& records, std::string& error);
bool WriteBossFile(const TBossRecord& record, std::string& error);
