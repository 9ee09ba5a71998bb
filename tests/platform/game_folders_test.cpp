// Where the game finds its data and keeps the player's files: the portable game folder or the
// installed layout, and the player's folder from the environment.
#include "platform/game_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/game_path.h"
#include "platform/player_path.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own tree under the temp folder, named from the random seed and the test name.
// prefix/lib/coopward stands for the program folder and prefix/share/games/coopward for the
// installed data. The game directory is saved before and restored after, because tests change it
// through SetGameDirectory.
class GameFolders : public ::testing::Test {
protected:
    void SetUp() override {
        savedGame = GameDirectory();
        root = fs::temp_directory_path() /
               ("coopward-folders-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same seed and name left, so the existence checks
        // start from an empty tree.
        fs::remove_all(root);
        fs::create_directories(Program());
    }
    void TearDown() override {
        SetGameDirectory(savedGame);
        fs::remove_all(root);
    }

    fs::path Program() const { return root / "prefix" / "lib" / "coopward"; }
    fs::path Installed() const { return root / "prefix" / "share" / "games" / "coopward"; }
    // Makes the parent folders first, then writes one byte so the file exists with content.
    static void Touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }

    fs::path root;
    std::string savedGame;
};

// The upper-case DATA/Sprite.X still counts as the program's own data, so the data is matched
// without regard to case. An empty Player means the portable layout.
TEST_F(GameFolders, TheProgramsOwnDataMakesThePortableGameFolder) {
    Touch(Program() / "DATA" / "Sprite.X");
    Touch(Installed() / "data" / "sprite.x");  // an installed copy beside it changes nothing
    const TGameFolders folders = FindGameFolders(Program().string());
    EXPECT_EQ(folders.Game, Program().string());
    EXPECT_EQ(folders.Player, "");
}

TEST_F(GameFolders, TheInstallersMarkerKeepsTheDataButMovesThePlayersFiles) {
    Touch(Program() / "data" / "sprite.x");
    Touch(Program() / "Installed.TXT");
    const TGameFolders folders = FindGameFolders(Program().string());
    EXPECT_EQ(folders.Game, Program().string());
    // With the marker file beside the data, the data stays in the program folder but the player's
    // files move to PlayerDataDirectory().
    EXPECT_EQ(folders.Player, PlayerDataDirectory());
    EXPECT_FALSE(folders.Player.empty()) << "the tests run with a home folder";

    // A folder of that name is not the marker; nor is the marker without the data beside it.
    fs::remove(Program() / "Installed.TXT");
    fs::create_directories(Program() / InstalledMarkerName);
    EXPECT_EQ(FindGameFolders(Program().string()).Player, "");
    fs::remove_all(Program());
    Touch(Program() / InstalledMarkerName);
    EXPECT_EQ(FindGameFolders(Program().string()).Player, "");
}

// InstalledDataDirectory maps prefix/lib/coopward to prefix/share/games/coopward, and that folder
// becomes the game folder when the program has no data of its own.
TEST_F(GameFolders, WithoutItsOwnDataTheProgramUsesTheInstalledData) {
    Touch(Installed() / "data" / "sprite.x");
    EXPECT_EQ(fs::path(InstalledDataDirectory(Program().string())), Installed());
    const TGameFolders folders = FindGameFolders(Program().string());
    EXPECT_EQ(fs::path(folders.Game), Installed());
    EXPECT_EQ(folders.Player, PlayerDataDirectory());
    EXPECT_FALSE(folders.Player.empty()) << "the tests run with a home folder";
}

// Only data/sprite.x marks game data, so another file in the installed data folder leaves the
// portable layout in place.
TEST_F(GameFolders, NoDataAnywhereKeepsThePortableGameFolder) {
    Touch(Installed() / "data" / "other.png");  // an installed folder without the game data
    const TGameFolders folders = FindGameFolders(Program().string());
    EXPECT_EQ(folders.Game, Program().string());
    EXPECT_EQ(folders.Player, "");
}

#ifndef _WIN32
// An absolute data-home value gives value/coopward. Otherwise an absolute home gives
// home/.local/share/coopward. Otherwise the result is empty; for example a relative home with no
// data home gives "".
TEST(PlayerFolder, FromTheBaseDirectoryVariables) {
    const struct {
        const char* xdgDataHome;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/srv/data", "/home/hen", "/srv/data/coopward"},
        {nullptr, "/home/hen", "/home/hen/.local/share/coopward"},
        {"", "/home/hen", "/home/hen/.local/share/coopward"},
        {"relative/data", "/home/hen", "/home/hen/.local/share/coopward"},  // relative: ignored
        {"/srv/data", nullptr, "/srv/data/coopward"},
        {nullptr, nullptr, ""},
        {nullptr, "not/absolute", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerDataDirectory(c.xdgDataHome, c.home), c.folder)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}
#endif

// The leading data folder is dropped whichever separator follows it, so "data\settings.dat" lands
// at player/settings.dat. The player folder is created by the first resolve, not before.
TEST_F(GameFolders, InstalledThePlayersFilesGoToTheirFolderMadeOnFirstUse) {
    SetGameDirectory(Installed().string());
    const fs::path player = root / "xdg" / "coopward";
    SetPlayerDirectory(player.string());
    EXPECT_FALSE(fs::exists(player));
    EXPECT_EQ(fs::path(ResolvePlayerPath("data\\settings.dat")), player / "settings.dat");
    ASSERT_TRUE(fs::is_directory(player));
#ifndef _WIN32
    // Masking with perms::all drops the non-permission bits; only the owner may read, write or
    // enter the folder (0700).
    EXPECT_EQ(fs::status(player).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
    EXPECT_EQ(fs::path(ResolvePlayerPath("DATA/eggs.dat")), player / "eggs.dat");
    const std::string full = (player / "settings.dat.bad").string();
    // A path outside the game folder is shown in full.
    EXPECT_EQ(ShownPlayerPath(full), full) << "named where it really is";
}

TEST_F(GameFolders, PortableThePlayersFilesStayInTheGameFoldersData) {
    SetGameDirectory(Program().string());
    Touch(Program() / "Data" / "Settings.DAT");
    const std::string settings = ResolvePlayerPath("data\\settings.dat");
    std::error_code error;
    EXPECT_TRUE(fs::equivalent(settings, Program() / "Data" / "Settings.DAT", error)) << settings;
    // Where the file system ignores letter case (Windows) the name is kept as written.
    const bool ignoresCase = fs::exists(Program() / "DATA");
    EXPECT_EQ(ShownPlayerPath(settings), ignoresCase ? "data/settings.dat" : "Data/Settings.DAT");
    // A file that does not exist is still shown relative to the game folder, with forward slashes.
    EXPECT_EQ(ShownPlayerPath((Program() / "data" / "boss.dat.bad.2").string()), "data/boss.dat.bad.2");
    // A folder whose name only begins like the game folder's is not inside it.
    const std::string beside = Program().string() + "-old/data/settings.dat";
    // Only whole folder names count: "coopward-old" shares a prefix with "coopward" but is shown
    // in full.
    EXPECT_EQ(ShownPlayerPath(beside), beside);
    // Resolving in the portable layout makes no player folder.
    EXPECT_FALSE(fs::exists(root / "xdg"));
}

}  // namespace
