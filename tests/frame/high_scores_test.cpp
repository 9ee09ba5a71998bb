// A score's way in the program: a game that ends with a score for the table opens the name
// entry; OK records it and asks whether to send it; the table can be shown, cleared, and
// opened on the web. Sending it to a server is tested with the server itself.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "exitscreen/go_to_link.h"
#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/main_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "program_fixture.h"
#include "storage/records.h"

namespace {

class HighScores : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        savedOpener = LinkOpener;
        LinkOpener = [this](const std::string& path) {
            opened.push_back(path);
            return true;
        };
        // Nothing listens there: a submission fails at once.
        setenv("COOPWARD_SCORE_SERVER", "http://127.0.0.1:9", 1);
    }
    void TearDown() override {
        unsetenv("COOPWARD_SCORE_SERVER");
        LinkOpener = savedOpener;
        ProgramFixture::TearDown();
    }
    // A game left with Escape and Yes, with this score.
    void LeaveGameWithScore(int32_t score) {
        StartPlaying();
        Game->Score = score;
        Tap(KeyEscape);
        ExitMenu->Item = 1;
        Tap(KeyEnter);
    }
    void TypeName(std::initializer_list<int> keys) {
        for (int key : keys) Tap(key);
    }
    void RecordsFile(int32_t topScore) {
        TRecords records = DefaultRecords();
        for (int rank = 1; rank <= 10; rank++) records.Entry(rank).Score = topScore - rank;
        WriteDataFile("records.dat", EncodeRecords(records));
    }

    std::function<bool(const std::string&)> savedOpener;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(HighScores, AScoreThatBeatsNoEntryEndsOnTheMenu) {
    LeaveGameWithScore(100);  // equal to the tenth default entry
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_FALSE(fake->Sprite(RecordInputMenu->Background).shown);
}

TEST_F(HighScores, AGoodScoreIsNamedRecordedAndOfferedToTheServer) {
    WriteDataFile("settings.dat", {1, 1, 1, 4, 'O', 's', 'l', 'o', 0, 0, 0, 0, 0, 0, 88, 0, 0, 0, 0, 0});
    LeaveGameWithScore(550);
    ASSERT_EQ(GameState, gsNameEntryEdit1);
    EXPECT_EQ(NewRecordRank, 6);
    EXPECT_TRUE(fake->Sprite(RecordInputMenu->Background).shown);
    EXPECT_FALSE(fake->Sprite(ExitMenu->Background).shown);
    EXPECT_EQ(RecordInputMenu->AddText, "Oslo");
    RunFrame();
    EXPECT_TRUE(fake->Printed("YOUR SCORE: 550"));

    fake->keysDown.insert(KeyLeftShift);
    Tap(18);  // E
    fake->keysDown.erase(KeyLeftShift);
    TypeName({23, 18});  // i, e
    Tap(KeyEnter);       // ends the editing
    EXPECT_EQ(GameState, gsNameEntry);
    Tap(KeyDown);
    EXPECT_EQ(GameState, gsNameEntryEdit2);
    TypeName({KeyBackspace, KeyBackspace});
    Tap(KeyDown);  // OK
    EXPECT_EQ(GameState, gsNameEntry);
    Tap(KeyEnter);
    EXPECT_EQ(GameState, gsConfirmSubmit);
    EXPECT_EQ(Records.Entry(6).Name, "Eie");
    EXPECT_EQ(Records.Entry(6).Score, 550);
    EXPECT_EQ(Records.Entry(7).Score, 500);
    EXPECT_EQ(DecodeRecords(ReadDataFile("records.dat")), Records);
    EXPECT_EQ(Settings.AddText, "Os");
    EXPECT_FALSE(fake->Sprite(RecordInputMenu->Background).shown);
    EXPECT_TRUE(fake->Sprite(ExitMenu->Background).shown);
    RunFrame();
    EXPECT_TRUE(fake->Printed("SEND YOUR"));

    // No: the menu scene with the table over it.
    ExitMenu->Item = 1;
    Tap(KeyEscape);
    EXPECT_EQ(GameState, gsRecords);
    EXPECT_TRUE(MenuScene);
    EXPECT_TRUE(fake->Sprite(RecordsMenu->Background).shown);
    EXPECT_EQ(fake->ShownSpritesWith("data\\PMMStart.png").size(), 1u);
    EXPECT_EQ(fake->songs.back().file, "sound\\1.xm");
    RunFrame();
    EXPECT_TRUE(fake->Printed("       Eie    550"));
}

// The boss key in the name entry: the game comes back in it, and the score still takes the rank
// it earned.
TEST_F(HighScores, TheNameEntryKeepsItsRankAcrossABossKeyRestart) {
    LeaveGameWithScore(550);
    ASSERT_EQ(GameState, gsNameEntryEdit1);
    ASSERT_EQ(NewRecordRank, 6);
    Tap(KeyF12);
    RunFor(0.2);
    ASSERT_TRUE(form->RestartRequested());

    StartAgain();
    fake->windowEvents.push_back(weRestore);
    fake->windowEvents.push_back(weActivate);
    RunFrame();
    RunFrame();
    ASSERT_EQ(GameState, gsNameEntryEdit1);
    Tap(KeyEnter);  // ends the editing
    RecordInputMenu->Item = niOk;
    Tap(KeyEnter);
    EXPECT_EQ(GameState, gsConfirmSubmit);
    EXPECT_EQ(Records.Entry(6).Score, 550);
    EXPECT_EQ(Records.Entry(7).Score, 500);
}

TEST_F(HighScores, EscapeWhileEditingDoesNothingAndCancelForgetsTheScore) {
    RecordsFile(0);  // every entry below zero
    LeaveGameWithScore(5);
    ASSERT_EQ(GameState, gsNameEntryEdit1);
    Tap(KeyEscape);
    EXPECT_EQ(GameState, gsNameEntryEdit1);
    Tap(KeyEnter);
    Tap(KeyEscape);  // Cancel
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_EQ(Records.Entry(1).Score, -1);
    EXPECT_FALSE(fake->Sprite(RecordInputMenu->Background).shown);
    EXPECT_EQ(fake->songs.back().file, "sound\\1.xm");
}

// Over OK or Cancel the name stays in editing; over a field that field is edited.
TEST_F(HighScores, HoveringKeepsTheEditingState) {
    RecordsFile(0);
    LeaveGameWithScore(5);
    PointAt(-3, -5);  // OK
    RunFrame();
    EXPECT_EQ(RecordInputMenu->Item, niOk);
    EXPECT_EQ(GameState, gsNameEntryEdit1);
    PointAt(0, -2.5);  // the additional text
    RunFrame();
    EXPECT_EQ(RecordInputMenu->Item, niAddText);
    EXPECT_EQ(GameState, gsNameEntryEdit2);
    PointAt(2, -5);  // Cancel
    fake->ClickMouse();
    RunFrame();
    EXPECT_EQ(GameState, gsMainMenu);
}

TEST_F(HighScores, TheTableIsShownAndClearedOnlyByYes) {
    RecordsFile(5000);
    Start();
    Tap(KeyUp);
    Tap(KeyUp);
    Tap(KeyUp);  // Highscores
    Tap(KeyEnter);
    ASSERT_EQ(GameState, gsRecords);
    EXPECT_TRUE(fake->ShownSpritesWith("data\\PMMStart.png").empty());
    RunFrame();
    EXPECT_TRUE(fake->Printed("      Coop   4999"));

    Tap(KeyDown);  // clear
    Tap(KeyEnter);
    EXPECT_EQ(GameState, gsConfirmClearRecords);
    EXPECT_EQ(ExitMenu->Item, 2);
    Tap(KeyEscape);
    EXPECT_EQ(GameState, gsRecords);
    EXPECT_EQ(Records.Entry(1).Score, 4999);

    Tap(KeyEnter);
    Tap(KeyLeft);  // Yes
    Tap(KeyEnter);
    EXPECT_EQ(GameState, gsRecords);
    EXPECT_EQ(Records, DefaultRecords());
    EXPECT_EQ(DecodeRecords(ReadDataFile("records.dat")), DefaultRecords());
    RunFrame();
    EXPECT_TRUE(fake->Printed("      Coop   1000"));

    Tap(KeyEscape);  // back, as the first item
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_EQ(MainMenu->Item, 4);
    EXPECT_FALSE(fake->Sprite(RecordsMenu->Background).shown);
}

TEST_F(HighScores, TheOnlineTableRestartsTheProgramToOpenItsPage) {
    Start();
    PointAt(6, 2);  // Highscores
    fake->ClickMouse();
    RunFrame();
    PointAt(3, -7.5);  // online
    fake->ClickMouse();
    RunFrame();
    EXPECT_TRUE(fake->exitRequested);
    EXPECT_EQ(ReadDataFile("boss.dat"), (TBytes{0, gsRecords, 1, 0, 0, 1}));
    RunFor(0.2);
    EXPECT_TRUE(form->RestartRequested());

    StartAgain();
    EXPECT_EQ(GameState, gsRecords);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://127.0.0.1:9/cgi/version.pl?prg=Coopward&show&type=0");
    fake->windowEvents.push_back(weRestore);
    fake->windowEvents.push_back(weActivate);
    RunFrame();
    RunFrame();
    EXPECT_TRUE(fake->Sprite(RecordsMenu->Background).shown);
}

TEST_F(HighScores, AFailedSubmissionAsksToTryAgainAndNoShowsTheTable) {
    RecordsFile(0);
    LeaveGameWithScore(5);
    Tap(KeyEnter);
    Tap(KeyDown);
    Tap(KeyDown);
    Tap(KeyEnter);  // OK
    ASSERT_EQ(GameState, gsConfirmSubmit);
    ExitMenu->Item = 1;
    Tap(KeyEnter);  // Yes
    EXPECT_EQ(GameState, gsConnecting);
    RunFrame();
    // Nobody listens on port 9: the worker may have failed before this frame already.
    if (GameState == gsConnecting) {
        EXPECT_TRUE(fake->Printed("SENDING..."));
    }
    for (int frame = 0; frame < 600 && GameState == gsConnecting; frame++) {
        RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(int(GameState), int(gsConnectFailed));
    RunFrame();
    EXPECT_TRUE(fake->Printed("TRY AGAIN?"));
    Tap(KeyRight);  // No
    Tap(KeyEnter);
    EXPECT_EQ(GameState, gsRecords);
    EXPECT_TRUE(fake->Sprite(RecordsMenu->Background).shown);
    EXPECT_EQ(Records.Entry(1).Score, 5);
}
