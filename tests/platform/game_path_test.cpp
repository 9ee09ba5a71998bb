// Resolving the game's Windows-style names in the game folder without regard to case.
#include "platform/game_path.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

class GamePath : public ::testing::Test {
protected:
    void SetUp() override {
        saved = GameDirectory();
        folder = std::filesystem::temp_directory_path() / "coopward-game-path-test";
        std::filesystem::remove_all(folder);
        SetGameDirectory(folder.string());
        for (const char* file : {"data/eggs/red/1.png", "data/hens/redhen.png", "sound/shoot.WAV"}) {
            std::filesystem::create_directories((folder / file).parent_path());
            std::ofstream(folder / file) << "x";
        }
    }
    void TearDown() override {
        SetGameDirectory(saved);
        std::filesystem::remove_all(folder);
    }

    std::string In(const std::string& relative) const {
        return (folder / std::filesystem::path(relative).make_preferred()).string();
    }
    // Where the file system itself ignores letter case (Windows), a name as written already
    // names the file and is kept as it is: there paths are compared without regard to case.
    std::string Comparable(std::string path) const {
        if (std::filesystem::exists(folder / "DATA"))
            for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return path;
    }

    std::filesystem::path folder;
    std::string saved;
};

TEST_F(GamePath, FindsFilesWhateverTheCaseAndSeparators) {
    const struct {
        const char* written;
        const char* found;
    } cases[] = {
        {"DATA\\Eggs\\Red\\1.PNG", "data/eggs/red/1.png"},
        {"data\\hens/redhen.png", "data/hens/redhen.png"},
        {"sound\\shoot.wav", "sound/shoot.WAV"},
        {"Sound\\SHOOT.WAV", "sound/shoot.WAV"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(Comparable(ResolveGamePath(entry.written)), Comparable(In(entry.found))) << entry.written;
}

TEST_F(GamePath, MissingFilesKeepTheNameAsWritten) {
    EXPECT_EQ(Comparable(ResolveGamePath("DATA\\Missing\\X.png")), Comparable(In("data/Missing/X.png")));
    EXPECT_EQ(Comparable(ResolveGamePath("data\\eggs\\red\\12.PNG")), Comparable(In("data/eggs/red/12.PNG")));
}

}  // namespace
