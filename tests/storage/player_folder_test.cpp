// The player's files of an installed game: read and written in the player's own folder, never
// beside the game data, and every message names where they really are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/game_folders.h"
#include "platform/game_path.h"
#include "platform/player_path.h"
#include "storage/program_files.h"
#include "storage/saved_game.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own tree under the temporary folder. The game folder is laid out as an
// installed game, and the player's folder is set but not made, so a first start finds it absent.
class InstalledPlayerFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test's name keep runs and tests apart, and anything left under
        // the same name by an earlier run is removed first.
        root = fs::temp_directory_path() /
               ("coopward-player-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        game = root / "share" / "games" / "coopward";
        player = root / "xdg" / "coopward";
        fs::create_directories(game / "data");
        // Both folders are set before any test body runs, so every read and write of the code
        // under test resolves inside this tree.
        SetGameDirectory(game.string());
        SetPlayerDirectory(player.string());
    }
    void TearDown() override {
        // The game folder is pointed back at the temporary folder before the tree is removed, so
        // it does not go on naming a removed folder.
        SetGameDirectory(fs::temp_directory_path().string());
        fs::remove_all(root);
    }

    fs::path root, game, player;
    // These three are filled in by LoadStartupFiles in the tests.
    TSettings settings;
    TRecords records;
    TBossRecord boss;
};

TEST_F(InstalledPlayerFiles, FirstStartMakesTheFolderAndWritesOnlyThere) {
    // Nothing exists yet, so the load reports no problem and writes the default settings and
    // records files into the player's folder, each at its record size.
    const TStartupLoad load = LoadStartupFiles(settings, records, boss);
    EXPECT_TRUE(load.problems.empty());
    EXPECT_EQ(fs::file_size(player / "settings.dat"), SettingsRecordSize);
    EXPECT_EQ(fs::file_size(player / "records.dat"), RecordsFileSize);
    EXPECT_TRUE(fs::is_empty(game / "data")) << "nothing beside the game data";

    std::string error;
    // The restart record and the four saved-game files use the same folder; level 3 shows that the
    // read returns the game just written and not a default one.
    ASSERT_TRUE(WriteBossFile(boss, error)) << error;
    EXPECT_TRUE(fs::exists(player / "boss.dat"));
    TSavedGame saved;
    saved.Game.Level = 3;
    ASSERT_TRUE(WriteSavedGame(saved, error)) << error;
    for (const char* name : {"game.dat", "eggs.dat", "chick.dat", "mis.dat"})
        EXPECT_TRUE(fs::exists(player / name)) << name;
    TSavedGame back;
    std::string problem;
    ASSERT_EQ(ReadSavedGame(back, problem), TSavedGameRead::Good) << problem;
    EXPECT_EQ(back.Game.Level, 3);
    // After the reads as well as the writes, the game data folder is still empty.
    EXPECT_TRUE(fs::is_empty(game / "data"));
}

TEST_F(InstalledPlayerFiles, MessagesNameTheFilesWhereTheyAre) {
    fs::create_directories(player);
    // Five bytes are too short for a settings record, so only that file is damaged; the missing
    // records and restart files count as a normal first start.
    std::ofstream(player / "settings.dat") << "short";
    TStartupLoad load = LoadStartupFiles(settings, records, boss);
    ASSERT_EQ(load.problems.size(), 1u);
    const std::string kept = (player / "settings.dat.bad").string();
    EXPECT_NE(load.problems[0].find("The file " + (player / "settings.dat").string() + " was damaged"),
              std::string::npos)
        << load.problems[0];
    // The space after the kept path checks that the name ends there.
    EXPECT_NE(load.problems[0].find("kept as " + kept + " "), std::string::npos) << load.problems[0];
    EXPECT_TRUE(fs::exists(kept));

    TSavedGame saved;
    std::string problem;
    // With no saved game at all, the read is Damaged and the message is exactly the full path of
    // game.dat followed by the words is missing.
    EXPECT_EQ(ReadSavedGame(saved, problem), TSavedGameRead::Damaged);
    EXPECT_EQ(problem, (player / "game.dat").string() + " is missing");
}

TEST_F(InstalledPlayerFiles, AFailedWriteNamesTheFile) {
    // The player's folder cannot be made where a file stands.
    fs::create_directories(root / "xdg");
    std::ofstream(root / "xdg" / "coopward") << "in the way";
    std::string error;
    EXPECT_FALSE(WriteSettingsFile(settings, error));
    // rfind from position 0 can only match at the start, so this checks that the error begins with
    // the file's full path.
    EXPECT_EQ(error.rfind((player / "settings.dat").string() + ": ", 0), 0u) << error;
    TStartupLoad load = LoadStartupFiles(settings, records, boss);
    // Two problems are reported, and the first is the failed write of the default settings.
    ASSERT_EQ(load.problems.size(), 2u);
    EXPECT_EQ(load.problems[0].rfind(
                  "The defaults could not be written to " + (player / "settings.dat").string(), 0),
              0u)
        << load.problems[0];
}

// When the player's folder cannot be made (a read-only disk, no permission, a home that is not
// there), the player is told that, with the folder and the system's reason, not that the file is
// missing.
TEST_F(InstalledPlayerFiles, AFolderThatCannotBeMadeIsTheReasonGiven) {
    // The first case blocks the parent of the player's folder and the second blocks the folder
    // itself; in both the system answers Not a directory.
    for (const char* blocked : {"xdg", "xdg/coopward"}) {  // a file standing where a folder is needed
        SCOPED_TRACE(blocked);
        // Each pass starts with no xdg folder, then makes the parent of the blocking file: the
        // root for the first case and the xdg folder for the second.
        fs::remove_all(root / "xdg");
        fs::create_directories((root / blocked).parent_path());
        std::ofstream(root / blocked) << "in the way";
        const std::string expected = (player / "settings.dat").string() + ": the folder " + player.string() +
                                     " for the player's files could not be made (";
        const TStartupLoad load = LoadStartupFiles(settings, records, boss);
        ASSERT_EQ(load.problems.size(), 2u);
        EXPECT_EQ(load.problems[0].rfind("The defaults could not be written to " + expected, 0), 0u)
            << load.problems[0];
        // The system's reason appears in parentheses, and the missing-file reason must not appear
        // in its place.
        EXPECT_NE(load.problems[0].find("(Not a directory)"), std::string::npos) << load.problems[0];
        EXPECT_EQ(load.problems[0].find("No such file"), std::string::npos) << load.problems[0];

        std::string error;
        // Writing a saved game hits the same folder problem, and the error is named with
        // game.dat's path.
        EXPECT_FALSE(WriteSavedGame(TSavedGame(), error));
        EXPECT_EQ(error.rfind((player / "game.dat").string() + ": the folder " + player.string(), 0), 0u)
            << error;
    }
    // Once the folder can be made, the reason goes.
    fs::remove_all(root / "xdg");
    std::string error;
    EXPECT_TRUE(WriteSettingsFile(settings, error)) << error;
    // Once the write succeeds, PlayerFolderProblem returns an empty string.
    EXPECT_EQ(PlayerFolderProblem(), "");
}

}  // namespace
