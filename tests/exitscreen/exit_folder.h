// A game folder of the test's own holding the exit screen's layout and the files it names.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class ExitFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes wdata\config.ini and creates, empty, every file the project's layout names.
    void WriteConfig(const std::string& text);
    void WriteFile(const std::string& relative, const std::string& content);
    std::string InFolder(const std::string& relative) const { return (folder / relative).string(); }

    std::filesystem::path folder;

private:
    std::string savedDirectory;
};

// The project's own layout, as the game data build makes it.
std::string ProjectConfigText();

// Every occurrence of from in text replaced by to.
std::string Replaced(std::string text, const std::string& from, const std::string& to);
