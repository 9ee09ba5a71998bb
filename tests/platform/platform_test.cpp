// Reading the web address of the game's link files.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
