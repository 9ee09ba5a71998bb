// Reading the web address of the game's link files, and a dialog that ends with the game.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#ifndef _WIN32
TEST(Platform, OnlyAnHttpAddressOfAnInternetShortcutIsOpened) {
    const auto path = std::filesystem::temp_directory_path() / "coopward-shortcut-test.url";
    struct Case {
        const char* content;
        const char* address;
    };
    const Case cases[] = {
        {"[InternetShortcut]\nURL=https://coopward.example.org/play\n", "https://coopward.example.org/play"},
        {"[InternetShortcut]\r\nURL=http://example.org/\r\n", "http://example.org/"},
        {"[Other]\nURL=https://example.org/\n", ""},
        {"[InternetShortcut]\nURL=file:///etc/passwd\n", ""},
        {"[InternetShortcut]\nURL=javascript:alert(1)\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::ofstream(path) << c.content;
        EXPECT_EQ(Platform::ShortcutAddress(path.string()), c.address) << c.content;
    }
    std::filesystem::remove(path);
    EXPECT_EQ(Platform::ShortcutAddress(path.string()), "");
}
#endif

#ifdef __linux__
namespace {

std::string ReadLine(const std::filesystem::path& path) {
    std::string line;
    std::getline(std::ifstream(path), line);
    return line;
}

// Whether a process of that id still runs (a zombie has ended).
bool Runs(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("State:", 0) == 0) return line.find('Z') == std::string::npos;
    }
    return false;
}

}  // namespace

// A dialog the game shows and waits on ends with the game: the game killed while it is up leaves
// no dialog on the screen.
TEST(Platform, AStartupDialogEndsWithTheGame) {
    if (std::getenv("COOPWARD_DIALOG_TEST")) {  // the game's side: shows the dialog and waits
        Platform::ShowStartupError("The game cannot start.", "Coopward");
        return;
    }
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("coopward-dialog-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The first dialog program the game tries: notes its process and stays up.
    std::ofstream(folder / "zenity")
        << "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/dialog.pid\"\nexec sleep 60\n";
    std::filesystem::permissions(folder / "zenity", std::filesystem::perms::owner_all);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string start =
        "cd '" + folder.string() + "'; DISPLAY=:99 PATH='" + folder.string() +
        "':\"$PATH\" COOPWARD_DIALOG_TEST=1 '" + self +
        "' --gtest_filter=Platform.AStartupDialogEndsWithTheGame >/dev/null 2>&1 & echo $! > game.pid";
    ASSERT_EQ(std::system(start.c_str()), 0);
    auto waitFor = [](auto done) {
        for (int i = 0; i < 1000 && !done(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    };
    ASSERT_TRUE(waitFor([&] { return !ReadLine(folder / "dialog.pid").empty(); }));
    const std::string game = ReadLine(folder / "game.pid"), dialog = ReadLine(folder / "dialog.pid");
    ASSERT_TRUE(Runs(dialog));
    ASSERT_EQ(std::system(("kill -KILL " + game).c_str()), 0);
    EXPECT_TRUE(waitFor([&] { return !Runs(dialog); })) << "the dialog outlived the game";
    std::system(("kill -KILL " + dialog + " 2>/dev/null").c_str());
    std::filesystem::remove_all(folder);
}
#endif
