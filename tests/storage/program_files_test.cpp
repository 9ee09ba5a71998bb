// The three start-up files on disk: golden bytes, first start, damaged files, the restart record.
#include "storage/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/game_path.h"

namespace {

class ProgramFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("coopward-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        SetGameDirectory(folder.string());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    TBytes Read(const char* name) {
        std::ifstream file(folder / "data" / name, std::ios::binary);
        return TBytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    void Write(const char* name, const TBytes& bytes) {
        std::ofstream file(folder / "data" / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    bool Exists(const char* name) { return std::filesystem::exists(folder / "data" / name); }

    std::filesystem::path folder;
    TSettings settings;
    TRecords records;
    TBossRecord boss;
};

TBytes DefaultRecordsBytes() {
    TBytes bytes;
    for (int rank = 1; rank <= 10; rank++) {
        TBytes entry = {4, 'C', 'o', 'o', 'p', 0, 0, 0, 0, 0, 0, 0};
        int score = (11 - rank) * 100;
        for (int i = 0; i < 4; i++) entry.push_back(static_cast<uint8_t>(score >> (8 * i)));
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    return bytes;
}

}  // namespace

TEST_F(ProgramFiles, FirstStartWritesTheDefaults) {
    TStartupLoad load = LoadStartupFiles(settings, records, boss);
    EXPECT_TRUE(load.problems.empty());
    EXPECT_FALSE(load.bossRecordRead);
    EXPECT_FALSE(boss.Restored);
    const TBytes defaultSettings = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 88, 0, 0, 0, 0, 0};
    EXPECT_EQ(Read("settings.dat"), defaultSettings);
    EXPECT_EQ(Read("records.dat"), DefaultRecordsBytes());
    EXPECT_EQ(settings, TSettings());
    EXPECT_EQ(records, DefaultRecords());
}

TEST_F(ProgramFiles, ReadsHandMadeFilesByteForByte) {
    // Full screen, sound off, music on, text "Hi", boss key F5 (63) with Shift and Ctrl.
    Write("settings.dat", {0, 0, 7, 2, 'H', 'i', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 63, 0, 1, 0, 1, 9});
    TBytes table = DefaultRecordsBytes();
    table[0] = 3, table[1] = 'B', table[2] = 'e', table[3] = 'a';      // entry 1 "Bea"
    table[12] = 0x39, table[13] = 0x30, table[14] = 0, table[15] = 0;  // 12345
    Write("records.dat", table);
    Write("boss.dat", {1, 12, 0, 0, 1, 0});

    TStartupLoad load = LoadStartupFiles(settings, records, boss);
    EXPECT_TRUE(load.problems.empty());
    EXPECT_FALSE(settings.Windowed);
    EXPECT_FALSE(settings.SoundOn);
    EXPECT_TRUE(settings.MusicOn);
    EXPECT_EQ(settings.AddText, "Hi");
    EXPECT_EQ(settings.BossKey, 63);
    EXPECT_TRUE(settings.BossShift);
    EXPECT_FALSE(settings.BossAlt);
    EXPECT_TRUE(settings.BossCtrl);
    EXPECT_EQ(records.Entry(1), (TRecordEntry{"Bea", 12345}));
    EXPECT_EQ(records.Entry(2).Score, 900);

    EXPECT_TRUE(load.bossRecordRead);
    EXPECT_TRUE(boss.Restored);
    EXPECT_TRUE(boss.StartVisible);
    EXPECT_EQ(boss.SavedState, 12);
    EXPECT_FALSE(boss.SavedMenuScene);
    EXPECT_TRUE(boss.OpenMoreGames);
    EXPECT_FALSE(Exists("boss.dat"));       // one-shot: the next start is a normal one
    EXPECT_EQ(Read("settings.dat")[2], 7);  // reading does not rewrite
}

TEST_F(ProgramFiles, WritersProduceTheRecordsBytes) {
    TSettings changed;
    changed.Windowed = false;
    changed.AddText = "0123456789";
    changed.BossKey = 0x1234;
    changed.BossAlt = true;
    std::string error;
    ASSERT_TRUE(WriteSettingsFile(changed, error));
    const TBytes expected = {0,   1,   1,   10,  '0',  '1',  '2', '3', '4', '5',
                             '6', '7', '8', '9', 0x34, 0x12, 0,   1,   0,   0};
    EXPECT_EQ(Read("settings.dat"), expected);

    TBossRecord record;
    record.StartVisible = true;
    record.SavedState = 10;
    record.SavedMenuScene = true;
    record.OpenOnlineTable = true;
    ASSERT_TRUE(WriteBossFile(record, error));
    EXPECT_EQ(Read("boss.dat"), (TBytes{1, 10, 1, 0, 0, 1}));
    EXPECT_FALSE(Exists("boss.dat.new"));
}

TEST_F(ProgramFiles, ShortFilesAreKeptAsBadAndDefaultsUsed) {
    Write("settings.dat", {0, 0, 0});
    Write("records.dat", TBytes(159, 7));
    Write("boss.dat", {1, 2});
    TStartupLoad load = LoadStartupFiles(settings, records, boss);

    EXPECT_EQ(load.problems.size(), 3u);
    EXPECT_EQ(Read("settings.dat.bad"), (TBytes{0, 0, 0}));
    EXPECT_EQ(Read("records.dat.bad"), TBytes(159, 7));
    EXPECT_EQ(Read("boss.dat.bad"), (TBytes{1, 2}));
    EXPECT_EQ(settings, TSettings());
    EXPECT_EQ(records, DefaultRecords());
    EXPECT_EQ(Read("settings.dat").size(), 20u);  // rewritten with the defaults
    EXPECT_EQ(Read("records.dat"), DefaultRecordsBytes());
    EXPECT_FALSE(boss.Restored);
    EXPECT_FALSE(load.bossRecordRead);
    EXPECT_FALSE(Exists("boss.dat"));
}

TEST_F(ProgramFiles, AFailedWriteReportsAndLeavesTheOldFile) {
    std::string error;
    ASSERT_TRUE(WriteSettingsFile(TSettings(), error));
    std::filesystem::create_directory(folder / "data" / "settings.dat.new");  // the temporary cannot be made
    TSettings changed;
    changed.SoundOn = false;
    EXPECT_FALSE(WriteSettingsFile(changed, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read("settings.dat")[1], 1);
}
