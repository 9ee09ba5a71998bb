// Start-up loading and the writers of the settings, records and restart files.
#include "storage/program_files.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/player_path.h"
#include "storage/record_file.h"

namespace {

const char* const SettingsName = "data\\settings.dat";
const char* const RecordsName = "data\\records.dat";
const char* const BossName = "data\\boss.dat";

// Where the player's file of that name is, as the player is told it.
std::string Shown(const char* name) { return ShownPlayerPath(ResolvePlayerPath(name)); }

// Names the file in a writer's error, so that the player knows which and where; when the
// player's folder could not be made, that is the reason.
bool Written(const std::string& path, bool written, std::string& error) {
    if (written) return true;
    const std::string folder = PlayerFolderProblem();
    error = ShownPlayerPath(path) + ": " + (folder.empty() ? error : folder);
    return false;
}

// error names the file (Written).
void WriteDefaults(bool written, const std::string& error, TStartupLoad& load) {
    if (!written) load.problems.push_back("The defaults could not be written to " + error + ".");
}

// A damaged settings or records file: kept aside, and the defaults written in its place; when
// it cannot be kept aside it is left untouched and the defaults hold for this run only.
template <typename TWrite>
void ReplaceDamaged(const char* name, const std::string& path, const std::string& problem,
                    const char* fallback, TWrite write, TStartupLoad& load) {
    const TSetAside aside = SetFileAside(path);
    const std::string what = "The file " + Shown(name) + " was damaged (" + problem + "). ";
    if (!aside.Kept) {
        load.problems.push_back(what + "It could not be kept aside (" + aside.Error +
                                "), so it has been left as it is, and " + fallback + " for now.");
        return;
    }
    load.problems.push_back(what + "It has been kept as " + ShownPlayerPath(aside.KeptAs) + " and " +
                            fallback + ".");
    std::string error;
    WriteDefaults(write(error), error, load);
}

}  // namespace

bool RestartRecordIsFresh(const std::string& path) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) return false;
    const auto age = std::filesystem::file_time_type::clock::now() - written;
    return age >= std::chrono::seconds(-5) && age <= std::chrono::seconds(FreshRestartSeconds);
}

TStartupLoad LoadStartupFiles(TSettings& settings, TRecords& records, TBossRecord& boss) {
    TStartupLoad load;
    TBytes bytes;
    std::string error, problem;

    const std::string settingsPath = ResolvePlayerPath(SettingsName);
    TRecordRead read = ReadRecordFile(settingsPath, SettingsRecordSize, bytes, &problem);
    if (read == TRecordRead::Good) {
        settings = DecodeSettings(bytes);
    } else {
        settings = TSettings();
        auto write = [&](std::string& why) { return WriteSettingsFile(settings, why); };
        if (read == TRecordRead::Damaged) {
            ReplaceDamaged(SettingsName, settingsPath, problem, "the default settings are used", write, load);
        } else {
            WriteDefaults(write(error), error, load);
        }
    }

    const std::string recordsPath = ResolvePlayerPath(RecordsName);
    read = ReadRecordFile(recordsPath, RecordsFileSize, bytes, &problem);
    if (read == TRecordRead::Good) {
        records = DecodeRecords(bytes);
    } else {
        records = DefaultRecords();
        auto write = [&](std::string& why) { return WriteRecordsFile(records, why); };
        if (read == TRecordRead::Damaged) {
            ReplaceDamaged(RecordsName, recordsPath, problem, "the high-score table starts afresh", write,
                           load);
        } else {
            WriteDefaults(write(error), error, load);
        }
    }

    const std::string bossPath = ResolvePlayerPath(BossName);
    read = ReadRecordFile(bossPath, BossRecordSize, bytes, &problem);
    boss.Restored = false;
    if (read == TRecordRead::Good) {
        boss = DecodeBossRecord(bytes);
        // A record that cannot be deleted would come back at every start: only a fresh one
        // is a restart that has just happened.
        boss.Restored = RemoveFile(bossPath) || RestartRecordIsFresh(bossPath);
        load.bossRecordRead = boss.Restored;
    } else if (read == TRecordRead::Damaged) {
        // Told once: a damaged record that cannot be set aside stays where it is, and only the
        // start just after it was written tells of it.
        const TSetAside aside = SetFileAside(bossPath);
        const std::string what = "The file " + Shown(BossName) + " was damaged (" + problem + "). ";
        if (aside.Kept) {
            load.problems.push_back(what + "It has been kept as " + ShownPlayerPath(aside.KeptAs) +
                                    " and the game starts normally.");
        } else if (RestartRecordIsFresh(bossPath)) {
            load.problems.push_back(what + "It could not be kept aside (" + aside.Error +
                                    "), so it has been left as it is, and the game starts normally.");
        }
    }
    return load;
}

bool WriteSettingsFile(const TSettings& settings, std::string& error) {
    const std::string path = ResolvePlayerPath(SettingsName);
    return Written(path, WriteFileAtomically(path, EncodeSettings(settings), error), error);
}

bool WriteRecordsFile(const TRecords& records, std::string& error) {
    const std::string path = ResolvePlayerPath(RecordsName);
    return Written(path, WriteFileAtomically(path, EncodeRecords(records), error), error);
}

bool WriteBossFile(const TBossRecord& record, std::string& error) {
    const std::string path = ResolvePlayerPath(BossName);
    return Written(path, WriteFileAtomically(path, EncodeBossRecord(record), error), error);
}
