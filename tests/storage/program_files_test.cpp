// The three start-up files on disk: golden bytes, first start, damaged files, the restart record.
#include "storage/program_files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/game_path.h"

namespace {

class ProgramFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The second writer of a test of two writers at once works in the first one's folder.
        if (const char* shared = std::getenv("COOPWARD_SECOND_WRITER")) {
            secondWriter = true;
            folder = shared;
            SetGameDirectory(folder.string());
            return;
        }
        folder = std::filesystem::temp_directory_path() /
                 ("coopward-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        SetGameDirectory(folder.string());
    }
    void TearDown() override {
        if (!secondWriter) std::filesystem::remove_all(folder);
    }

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
    bool secondWriter = false;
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
    // A full disk, as far as this process goes: no file past 4 bytes (root is held to it too).
    rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit full = {4, limit.rlim_max};
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    TSettings changed;
    changed.SoundOn = false;
    const bool written = WriteSettingsFile(changed, error);
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read("settings.dat")[1], 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "data"), {}), 1);  // no temporary
}

// Two copies of the game started together write the same files at once: each write has a
// temporary file of its own, so none fails for the other's and the file always ends whole. The
// other copy is this test program run again on the same folder, as the second writer.
TEST_F(ProgramFiles, WritersAtOnceNeverSpoilEachOther) {
    // Two threads of this process writing until done is set, at least 100 times each; failures.
    const auto writeUntil = [](const std::string& text, const std::atomic<bool>& done) {
        std::vector<std::thread> threads;
        std::atomic<int> failed{0};
        for (int thread = 0; thread < 2; thread++) {
            threads.emplace_back([&failed, &done, text, thread] {
                TSettings changed;
                changed.AddText = text + std::to_string(thread);
                std::string error;
                for (int write = 0; write < 100 || !done; write++) {
                    if (!WriteSettingsFile(changed, error)) failed++;
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        return failed.load();
    };
    if (secondWriter) {
        Write("started", {});
        EXPECT_EQ(writeUntil("second", std::atomic<bool>{true}), 0);
        return;
    }
    std::atomic<bool> done{false};
    int secondStatus = -1;
    std::thread second([&] {
        const std::string command =
            "COOPWARD_SECOND_WRITER='" + folder.string() + "' '" +
            std::filesystem::read_symlink("/proc/self/exe").string() +
            "' --gtest_filter=ProgramFiles.WritersAtOnceNeverSpoilEachOther >/dev/null 2>&1";
        secondStatus = std::system(command.c_str());
        done = true;
    });
    const auto started = std::chrono::steady_clock::now();
    while (!Exists("started") && !done &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int failures = writeUntil("first", done);
    second.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(secondStatus, 0) << "the second writer failed";
    EXPECT_TRUE(Exists("started")) << "the second writer never wrote";
    ASSERT_EQ(Read("settings.dat").size(), 20u);
    EXPECT_TRUE(LoadStartupFiles(settings, records, boss).problems.empty());
    EXPECT_TRUE(settings.AddText.rfind("first", 0) == 0 || settings.AddText.rfind("second", 0) == 0);
    std::filesystem::remove(folder / "data" / "started");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "data"), {}),
              2);  // no temporary left
}

// What ended writers left is removed at the next write; a running writer's temporary is not.
TEST_F(ProgramFiles, LeftoverTemporariesOfEndedWritersAreRemoved) {
    const std::string endedName = "settings.dat.2000000000-3.new";  // beyond any process id in use
    const std::string ownName = "settings.dat." + std::to_string(Platform::ProcessId()) + "-999999.new";
    const std::string runningName = "settings.dat.1-1.new";  // the first process runs as long as the system
    for (const std::string& name : {std::string("settings.dat.new"), endedName, ownName, runningName})
        Write(name.c_str(), {1, 2, 3});
    Write("records.dat.new", {4});  // another file's
    std::string error;
    ASSERT_TRUE(WriteSettingsFile(TSettings(), error)) << error;
    EXPECT_FALSE(Exists("settings.dat.new"));
    EXPECT_FALSE(Exists(endedName.c_str()));
    EXPECT_FALSE(Exists(ownName.c_str()));
    EXPECT_TRUE(Exists(runningName.c_str()));
    EXPECT_TRUE(Exists("records.dat.new"));
    EXPECT_EQ(Read("settings.dat").size(), 20u);
}

// A player file that is not a file (a folder, a pipe, a link to an endless device) is damaged:
// kept aside, never blocked on or read without end, and the start goes on with the defaults.
TEST_F(ProgramFiles, WhatIsNotAFileIsDamagedNotACrashOrAHang) {
    std::filesystem::create_directory(folder / "data" / "settings.dat");
    ASSERT_EQ(mkfifo((folder / "data" / "records.dat").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "data" / "boss.dat");

    const auto started = std::chrono::steady_clock::now();
    TStartupLoad load = LoadStartupFiles(settings, records, boss);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    EXPECT_EQ(load.problems.size(), 3u);
    for (const std::string& problem : load.problems) EXPECT_NE(problem.find("not a file"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "data" / "settings.dat.bad"));
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "data" / "records.dat.bad"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "data" / "boss.dat.bad"));
    EXPECT_EQ(Read("settings.dat").size(), 20u);
    EXPECT_EQ(Read("records.dat"), DefaultRecordsBytes());
    EXPECT_FALSE(boss.Restored);
}

// Every damaged copy is kept; one that cannot be kept aside is left as it is, not overwritten.
TEST_F(ProgramFiles, DamagedCopiesAreNumberedAndNeverOverwritten) {
    Write("settings.dat", {9});
    Write("settings.dat.bad", {1});
    TStartupLoad load = LoadStartupFiles(settings, records, boss);
    EXPECT_EQ(Read("settings.dat.bad"), TBytes{1});
    EXPECT_EQ(Read("settings.dat.bad.2"), TBytes{9});
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_NE(load.problems[0].find("data/settings.dat.bad.2"), std::string::npos);

    Write("records.dat", {5, 5});
    for (int copy = 1; copy <= 1000; copy++) {
        Write(("records.dat.bad" + (copy == 1 ? std::string() : "." + std::to_string(copy))).c_str(), {});
    }
    load = LoadStartupFiles(settings, records, boss);
    EXPECT_EQ(Read("records.dat"), (TBytes{5, 5}));  // left as it was
    EXPECT_EQ(records, DefaultRecords());            // the defaults hold for this run
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_NE(load.problems[0].find("left as it is"), std::string::npos);

    // A damaged restart record that stays is told of once, at the start just after it was written.
    Write("boss.dat", {1, 2});
    for (int copy = 1; copy <= 1000; copy++) {
        Write(("boss.dat.bad" + (copy == 1 ? std::string() : "." + std::to_string(copy))).c_str(), {});
    }
    load = LoadStartupFiles(settings, records, boss);
    ASSERT_EQ(load.problems.size(), 2u);
    EXPECT_NE(load.problems[1].find("boss.dat was damaged"), std::string::npos);
    EXPECT_FALSE(boss.Restored);
    std::filesystem::last_write_time(folder / "data" / "boss.dat",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
    load = LoadStartupFiles(settings, records, boss);
    EXPECT_EQ(load.problems.size(), 1u);  // the records only
    EXPECT_EQ(Read("boss.dat"), (TBytes{1, 2}));
}

// A stale temporary file that is a link is never written through.
TEST_F(ProgramFiles, AWriteNeverFollowsALeftoverLink) {
    const auto outside = folder / "outside.txt";
    Write("../outside.txt", {'k', 'e', 'e', 'p'});
    std::filesystem::create_symlink(outside, folder / "data" / "settings.dat.new");
    for (int write = 1; write <= 50; write++) {  // this process's next writes' names too
        std::filesystem::create_symlink(outside,
                                        folder / "data" /
                                            ("settings.dat." + std::to_string(Platform::ProcessId()) + "-" +
                                             std::to_string(write) + ".new"));
    }
    std::string error;
    ASSERT_TRUE(WriteSettingsFile(TSettings(), error)) << error;
    EXPECT_EQ(Read("../outside.txt"), (TBytes{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "data" / "settings.dat"));
    EXPECT_EQ(Read("settings.dat").size(), 20u);
}

// A restart record that cannot be deleted would bring its restart back at every start: only a
// fresh one counts.
TEST_F(ProgramFiles, OnlyAFreshRestartRecordCounts) {
    Write("boss.dat", {1, 3, 1, 0, 0, 0});
    const auto path = folder / "data" / "boss.dat";
    EXPECT_TRUE(RestartRecordIsFresh(path.string()));
    std::filesystem::last_write_time(path,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
    EXPECT_FALSE(RestartRecordIsFresh(path.string()));
    std::filesystem::last_write_time(path,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    EXPECT_FALSE(RestartRecordIsFresh(path.string()));
    EXPECT_FALSE(RestartRecordIsFresh((folder / "data" / "none.dat").string()));
}
