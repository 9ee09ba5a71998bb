// The three files of start-up in a game folder of their own, from one input (settings, records,
// restart record; an empty or absent part is a missing file): start-up loading takes what is
// whole, keeps what is damaged aside, and leaves the settings and the table on disk.
#include <string>

#include "fuzz_support.h"
#include "storage/program_files.h"
#include "storage/record_file.h"

namespace {

struct TStartupFile {
    const char* path;
    size_t recordSize;
};
const TStartupFile Files[] = {{"data/settings.dat", SettingsRecordSize},
                              {"data/records.dat", RecordsFileSize},
                              {"data/boss.dat", BossRecordSize}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TFuzzFolder folder;
    folder.Clear();
    const auto parts = SplitParts({data, size}, 3);
    for (size_t i = 0; i < parts.size(); i++) {
        if (!parts[i].empty()) folder.Write(Files[i].path, parts[i]);
    }
    auto given = [&](size_t i) { return i < parts.size() && !parts[i].empty(); };
    auto whole = [&](size_t i) { return given(i) && parts[i].size() >= Files[i].recordSize; };
    auto onDisk = [&](const char* path) { return FileExists((folder.Path() / path).string()); };

    TSettings settings;
    TRecords records;
    TBossRecord boss;
    const TStartupLoad load = LoadStartupFiles(settings, records, boss);

    size_t damaged = 0;
    for (size_t i = 0; i < 3; i++) {
        if (given(i) && !whole(i)) {
            damaged++;
            FUZZ_CHECK(onDisk((std::string(Files[i].path) + ".bad").c_str()), "a damaged file was not kept");
        }
    }
    FUZZ_CHECK(load.problems.size() == damaged, "not one message for each damaged file");
    const TBytes settingsBytes(parts.empty() ? TBytes() : TBytes(parts[0].begin(), parts[0].end()));
    FUZZ_CHECK(settings == (whole(0) ? DecodeSettings(settingsBytes) : TSettings()),
               "the settings are not the file's");
    FUZZ_CHECK(whole(1) || records == DefaultRecords(), "a table without its file is not the default");
    FUZZ_CHECK(boss.Restored == whole(2), "a restart record read without its file, or missed");
    FUZZ_CHECK(load.bossRecordRead == whole(2), "the restart record's reading is misreported");
    FUZZ_CHECK(onDisk("data/settings.dat") && onDisk("data/records.dat"),
               "the settings or the table are gone");
    FUZZ_CHECK(!onDisk("data/boss.dat"), "the restart record is still there for the next start");
    return 0;
}
