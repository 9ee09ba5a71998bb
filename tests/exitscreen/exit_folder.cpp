// The exit screen tests' game folder.
#include "exit_folder.h"

#include <fstream>
#include <iterator>
#include <random>

#include "platform/game_path.h"

// Gives each test its own folder under the system temp directory, named with a random number. A
// leftover of the same name is removed first, and the old game directory is saved so TearDown can
// restore it.
void ExitFolderTest::SetUp() {
    savedDirectory = GameDirectory();
    folder = std::filesystem::temp_directory_path() /
             ("coopward-exitscreen-" + std::to_string(std::random_device()()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "wdata");
    SetGameDirectory(folder.string());
}

void ExitFolderTest::TearDown() {
    SetGameDirectory(savedDirectory);
    std::filesystem::remove_all(folder);
}

std::string ProjectConfigText() {
    // Binary mode keeps the bytes as they are, so the line ends tests replace are the file's own.
    // A failed open is reported, and an empty string is returned.
    std::ifstream file(PROJECT_EXIT_CONFIG, std::ios::binary);
    EXPECT_TRUE(file.good()) << PROJECT_EXIT_CONFIG;
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void ExitFolderTest::WriteConfig(const std::string& text) {
    WriteFile("wdata/config.ini", text);
    for (const char* name :
         {"wdata/exit_bg.png", "wdata/moregames.png", "wdata/moregames_hover.png", "moregames.url",
          "wdata/exit.png", "wdata/exit_hover.png", "wdata/exit_disabled.png"})
        WriteFile(name, "");
}

void ExitFolderTest::WriteFile(const std::string& relative, const std::string& content) {
    // Binary mode writes "\n" unchanged, so the CR LF case gets exactly the bytes it builds.
    std::ofstream(folder / relative, std::ios::binary) << content;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so replacing "\n" by "\r\n" never finds its own
    // "\n" again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
