// Start-up loading and the writers of the settings, records and restart files.
#include "storage/program_files.h"

#include "platform/game_path.h"
#include "storage/record_file.h"

namespace {

const char* const SettingsName = "data\\settings.dat";
const char* const RecordsName = "data\\records.dat";
const char* const BossName = "data\\boss.dat";

std::string Shown(const char* name) {
    std::string text(name);
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    return text;
}

std::string DamagedMessage(const char* name, const char* fallback) {
    return "The file " + Shown(name) + " was damaged. It has been kept as " + Shown(name) + ".bad and " +
           fallback + ".";
}

void WriteDefaults(bool written, const std::string& error, const char* name, TStartupLoad& load) {
    if (!written)
        load.problems.push_back("The file " + Shown(name) + " could not be written: " + error + ".");
}

}  // namespace

TStartupLoad LoadStartupFiles(TSettings& settings, TRecords& records, TBossRecord& boss) {
    TStartupLoad load;
    TBytes bytes;
    std::string error;

    TRecordRead read = ReadRecordFile(ResolveGamePath(SettingsName), SettingsRecordSize, bytes);
    if (read == TRecordRead::Good) {
        settings = DecodeSettings(bytes);
    } else {
        if (read == TRecordRead::Damaged)
            load.problems.push_back(DamagedMessage(SettingsName, "the default settings are used"));
        settings = TSettings();
        WriteDefaults(WriteSettingsFile(settings, error), error, SettingsName, load);
    }

    read = ReadRecordFile(ResolveGamePath(RecordsName), RecordsFileSize, bytes);
    if (read == TRecordRead::Good) {
        records = DecodeRecords(bytes);
    } else {
        if (read == TRecordRead::Damaged) {
            load.problems.push_back(DamagedMessage(RecordsName, "the high-score table starts afresh"));
        }
        records = DefaultRecords();
        WriteDefaults(WriteRecordsFile(records, error), error, RecordsName, load);
    }

    std::string bossPath = ResolveGamePath(BossName);
    read = ReadRecordFile(bossPath, BossRecordSize, bytes);
    if (read == TRecordRead::Good) {
        boss = DecodeBossRecord(bytes);
        boss.Restored = true;
        load.bossRecordRead = true;
        RemoveFile(bossPath);
    } else {
        if (read == TRecordRead::Damaged) {
            load.problems.push_back(DamagedMessage(BossName, "the game starts normally"));
        }
        boss.Restored = false;
    }
    return load;
}

bool WriteSettingsFile(const TSettings& settings, std::string& error) {
    return WriteFileAtomically(ResolveGamePath(SettingsName), EncodeSettings(settings), error);
}

bool WriteRecordsFile(const TRecords& records, std::string& error) {
    return WriteFileAtomically(ResolveGamePath(RecordsName), EncodeRecords(records), error);
}

bool WriteBossFile(const TBossRecord& record, std::string& error) {
    return WriteFileAtomically(ResolveGamePath(BossName), EncodeBossRecord(record), error);
}
