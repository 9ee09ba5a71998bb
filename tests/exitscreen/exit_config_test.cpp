// Reading the exit screen's layout: the project's own file, each fault that spoils it, and
// hostile text that must neither crash nor allocate beyond the file's length.
#include "exitscreen/exit_config.h"

#include <gtest/gtest.h>

#include <set>

#include "exit_folder.h"

namespace {

// Names the project's layout refers to, in its backslash spelling. Parse answers "does this file
// exist" from this set by exact match, so these cases need no folder on disk, and a name differing
// only in letter case counts as missing.
const std::set<std::string> ProjectFiles = {
    "wdata\\exit_bg.png", "wdata\\moregames.png",  "wdata\\moregames_hover.png", "moregames.url",
    "wdata\\exit.png",    "wdata\\exit_hover.png", "wdata\\exit_disabled.png"};

// Runs the parser on text alone; the lambda is its file check, true only for members of
// ProjectFiles.
TExitConfig Parse(const std::string& text) {
    return ParseExitConfig(text, [](const std::string& name) { return ProjectFiles.count(name) > 0; });
}

// Uses EXPECT rather than ASSERT so a wrong rectangle reports every field that differs, not only
// the first.
void ExpectRect(const TPixelRect& rect, int x, int y, int width, int height) {
    EXPECT_EQ(rect.X, x);
    EXPECT_EQ(rect.Y, y);
    EXPECT_EQ(rect.Width, width);
    EXPECT_EQ(rect.Height, height);
}

using ExitConfigFile = ExitFolderTest;

// Reads the real project layout from the test's game folder. The link's disabled picture is its
// normal one, and the countdown size is given by the closing TRUE and 12 lines.
TEST_F(ExitConfigFile, ProjectLayoutReadsWhole) {
    WriteConfig(ProjectConfigText());
    const std::optional<TExitConfig> config = ReadExitConfig();
    ASSERT_TRUE(config.has_value());
    EXPECT_TRUE(config->Valid);
    EXPECT_EQ(config->ButtonCount, 2);
    EXPECT_EQ(config->BackgroundPath, "wdata\\exit_bg.png");
    ASSERT_EQ(config->Buttons.size(), 2u);
    const TButtonConfig& link = config->Buttons[0];
    ExpectRect(link.HoverRect, 140, 470, 240, 72);
    ExpectRect(link.NormalRect, 140, 470, 240, 72);
    ExpectRect(link.DisabledRect, 140, 470, 240, 72);
    EXPECT_EQ(link.NormalPicture, "wdata\\moregames.png");
    EXPECT_EQ(link.HoverPicture, "wdata\\moregames_hover.png");
    EXPECT_EQ(link.DisabledPicture, "wdata\\moregames.png");
    EXPECT_EQ(link.Action, "moregames.url");
    const TButtonConfig& exit = config->Buttons[1];
    ExpectRect(exit.DisabledRect, 420, 470, 240, 72);
    EXPECT_EQ(exit.NormalPicture, "wdata\\exit.png");
    EXPECT_EQ(exit.HoverPicture, "wdata\\exit_hover.png");
    EXPECT_EQ(exit.DisabledPicture, "wdata\\exit_disabled.png");
    EXPECT_EQ(exit.Action, "exit");
    EXPECT_EQ(config->CountdownX, 606);
    EXPECT_EQ(config->CountdownY, 511);
    EXPECT_EQ(config->CountdownStart, 5);
    EXPECT_EQ(config->CountdownColor.Red, 150);
    EXPECT_EQ(config->CountdownColor.Green, 36);
    EXPECT_EQ(config->CountdownColor.Blue, 18);
    EXPECT_TRUE(config->CountdownSizeGiven);
    EXPECT_EQ(config->CountdownSize, 12);
}

// Nothing is written yet, so the folder has no wdata\config.ini and the result is empty rather
// than an invalid layout.
TEST_F(ExitConfigFile, MissingLayoutReadsAsNothing) {
    EXPECT_FALSE(ReadExitConfig().has_value());
    // The files it names are looked for in the game folder, whatever their letter case.
    WriteConfig(Replaced(ProjectConfigText(), "wdata\\exit.png", "WDATA\\Exit.PNG"));
    // The file on disk is wdata/exit.png, so a valid result shows the upper-case name still
    // matched it.
    EXPECT_TRUE(ReadExitConfig()->Valid);
}

TEST(ExitConfig, FaultsAndOddities) {
    const std::string project = ProjectConfigText();
    const std::string countdown = "606 511\n5\n150 36 18\n";
    const std::string noButtons = "0\nwdata\\exit_bg.png\n" + countdown + "TRUE\n12\n";
    // Swaps only the first line, the button count: find('\n') keeps everything from the first line
    // end on, so "two" becomes "two\n" followed by the rest of the layout.
    const auto withCount = [&](const std::string& count) {
        return count + project.substr(project.find('\n'));
    };
    const struct {
        const char* name;
        std::string text;
        bool valid;
        size_t buttons;
    } cases[] = {
        {"the project's layout", project, true, 2},
        {"CR LF line ends", Replaced(project, "\n", "\r\n"), true, 2},
        {"no end after the last line", project.substr(0, project.size() - 1), true, 2},
        {"leading spaces", Replaced(project, "\n", "\n   "), true, 2},
        {"numbers beyond those needed", Replaced(project, "606 511", "606 511 7"), true, 2},
        {"signed numbers", Replaced(project, "606 511", "+606 -511"), true, 2},
        {"two spaces between numbers", Replaced(project, "420 470 240 72", "420  470 240 72"), false, 2},
        {"a trailing space cuts the last number", Replaced(project, "606 511", "606 "), false, 2},
        {"a number missing", Replaced(project, "150 36 18", "150 36"), false, 2},
        {"an empty number line", Replaced(project, "\n5\n", "\n\n"), false, 2},
        {"a missing line", Replaced(project, "wdata\\moregames_hover.png\n", ""), false, 1},
        {"the size line missing after TRUE", Replaced(project, "TRUE\n12\n", "TRUE\n"), false, 2},
        {"the TRUE line missing", Replaced(project, "TRUE\n12\n", ""), false, 2},
        {"a picture that does not exist", Replaced(project, "wdata\\exit_hover.png", "wdata\\gone.png"),
         false, 2},
        {"a link file that does not exist", Replaced(project, "moregames.url", "gone.url"), false, 1},
        {"an empty background", Replaced(project, "wdata\\exit_bg.png", ""), false, 0},
        {"no buttons", noButtons, true, 0},
        {"fewer than no buttons", Replaced(noButtons, "0\n", "-5\n"), true, 0},
        {"a count that is not a number", withCount("two"), false, 0},
        {"a count beyond 32 bits", withCount("99999999999"), false, 0},
        {"a huge count stops where the file ends", withCount("2147483647"), false, 2},
        {"letters in a number", Replaced(project, "140 470 240 72", "140 470 2x0 72"), false, 1},
        {"an empty file", "", false, 0},
        {"only line ends", "\n\n\n\n", false, 0},
    };
    // Each case checks validity and the number of buttons kept. For example, a missing link file
    // keeps 1 button, a missing hover picture keeps 2, an empty background keeps 0, and a huge
    // count keeps the two buttons read before the file runs out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TExitConfig config = Parse(c.text);
        EXPECT_EQ(config.Valid, c.valid);
        EXPECT_EQ(config.Buttons.size(), c.buttons);
    }
}

// Lines other than exactly TRUE (FALSE, empty, lower case, a trailing space) leave the size not
// given. With the exit button's height set to 50 the expected size is 20, so it follows that
// button; with no buttons it is 0.
TEST(ExitConfig, SizeFollowsTheExitButtonWithoutTrue) {
    std::string project = ProjectConfigText();
    project = Replaced(project, "420 470 240 72", "420 470 240 50");
    for (const char* line : {"FALSE", "", "true", "TRUE "}) {
        SCOPED_TRACE(line);
        const TExitConfig config = Parse(Replaced(project, "TRUE\n12\n", std::string(line) + "\n"));
        EXPECT_TRUE(config.Valid);
        EXPECT_FALSE(config.CountdownSizeGiven);
        EXPECT_EQ(config.CountdownSize, 20);
    }
    const TExitConfig noExit = Parse("0\nwdata\\exit_bg.png\n606 511\n5\n150 36 18\nFALSE\n");
    EXPECT_TRUE(noExit.Valid);
    EXPECT_EQ(noExit.CountdownSize, 0);
}

TEST(ExitConfig, EveryFileThatEndsEarlyIsFaulty) {
    const std::string project = ProjectConfigText();
    ASSERT_EQ(project.substr(project.size() - 8), "TRUE\n12\n");
    // Offset where the last 8 bytes, "TRUE\n12\n", begin.
    const size_t trueLine = project.size() - 8;
    // Cut at every byte. What reads: the TRUE line cut short, which is then any other text (the
    // size comes from the exit button), and the size line once its first digit is there.
    for (size_t length = 0; length <= project.size(); length++) {
        SCOPED_TRACE(length);
        const TExitConfig config = Parse(project.substr(0, length));
        // Traced: at trueLine the TRUE line is absent (faulty). trueLine+1..+3 give "T", "TR" and
        // "TRU", read as text other than TRUE, so the layout is valid. At +4 ("TRUE") and +5
        // ("TRUE\n") the size line is missing (faulty). From +6 ("TRUE\n1") a size digit is there.
        // Every earlier cut is faulty.
        const bool reads = (length > trueLine && length < trueLine + 4) || length > trueLine + 5;
        EXPECT_EQ(config.Valid, reads);
        // However the file is cut, no more than the two buttons it holds are kept.
        EXPECT_LE(config.Buttons.size(), 2u);
    }
}

TEST(ExitConfig, ColourBytesKeepTheLowBits) {
    // Expects the low 8 bits of each number: 256 gives 0, -1 gives 255, and 255 stays.
    const TExitConfig config = Parse(Replaced(ProjectConfigText(), "150 36 18", "256 -1 255"));
    EXPECT_EQ(config.CountdownColor.Red, 0);
    EXPECT_EQ(config.CountdownColor.Green, 255);
    EXPECT_EQ(config.CountdownColor.Blue, 255);
}

}  // namespace
