// Resolving the game's Windows-style names in the game folder without regard to case.
#include <gtest/gtest.h>

#include "engine/game_path.h"
#include "fixtures.h"

namespace {

// Points the game directory at a fresh temporary folder for each test. SetUp reads the current
// directory before changing it, so TearDown can put back whatever was set before the test ran.
class GamePath : public ::testing::Test {
protected:
    void SetUp() override {
        saved = GameDirectory();
        SetGameDirectory(folder.Path().string());
        // Every name on disk is lowercase except the extension of shoot.WAV, so the lookups below
        // must match case in both directions.
        folder.Write("data/eggs/red/1.png", "x");
        folder.Write("data/hens/redhen.png", "x");
        folder.Write("sound/shoot.WAV", "x");
    }
    void TearDown() override { SetGameDirectory(saved); }

    // The expected result: the folder's own path joined with a slash-separated relative name, in
    // the exact case of the file on disk.
    std::string In(const std::string& relative) const { return (folder.Path() / relative).string(); }

    TTempFolder folder;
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
    // Each written name mixes case and backslashes, and must resolve to the one file on disk with
    // its on-disk spelling.
    for (const auto& entry : cases)
        EXPECT_EQ(ResolveGamePath(entry.written), In(entry.found)) << entry.written;
}

TEST_F(GamePath, MissingFilesKeepTheNameAsWritten) {
    // Parts that exist take their case on disk ("DATA" becomes "data"). From the first missing
    // part on, the name is kept as written, with its backslashes turned into slashes.
    EXPECT_EQ(ResolveGamePath("DATA\\Missing\\X.png"), In("data/Missing/X.png"));
    EXPECT_EQ(ResolveGamePath("data\\eggs\\red\\12.PNG"), In("data/eggs/red/12.PNG"));
}

}  // namespace
