// The three files read at start-up and rewritten when they change: settings, high scores and
// the restart record, in the game folder's "data".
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
// A damaged file is kept as <file>.bad and the defaults are used (for the restart record: a
// normal start). A restart record that was read is deleted.
TStartupLoad LoadStartupFiles(TSettings& settings, TRecords& records, TBossRecord& boss);

// Rewrite one file from its record; false with a reason when it could not be written.
bool WriteSettingsFile(const TSettings& settings, std::string& error);
bool WriteRecordsFile(const TRecords& records, std::string& error);
bool WriteBossFile(const TBossRecord& record, std::string& error);
