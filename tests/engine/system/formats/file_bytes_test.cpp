// What the engine reads for the game: only regular files, never blocking or without end. A game
// data file that is a folder, a pipe or a link to a device is a missing file, not an error that
// ends the game.
#include "engine/system/formats/file_bytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "engine/system/audio/module_song.h"
#include "engine/system/pictures/picture_decoder.h"
#include "fixtures.h"

TEST(FileBytes, OnlyRegularFilesAreRead) {
    TTempFolder folder;
    const auto picture = folder.Write("data/curshoot.png", SolidPng(4, 4, {255, 0, 0, 255}));
    std::filesystem::create_directories(folder.Path() / "data/eggs/blue/1.png");
    ASSERT_EQ(mkfifo((folder.Path() / "data/pipe.png").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", folder.Path() / "data/zero.png");

    ASSERT_TRUE(ReadFileBytes(picture.string()));
    const auto started = std::chrono::steady_clock::now();
    for (const char* name : {"data/eggs/blue/1.png", "data/pipe.png", "data/zero.png", "data/none.png"}) {
        const std::string path = (folder.Path() / name).string();
        EXPECT_FALSE(ReadFileBytes(path)) << name;
        std::string error;
        EXPECT_EQ(DecodePictureFile(path, error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_EQ(TModuleSong::Load(path), nullptr) << name;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}
