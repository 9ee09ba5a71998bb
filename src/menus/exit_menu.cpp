// The board's picture, its lines by state and its two mouse areas.
#include "menus/exit_menu.h"

#include "engine/engine.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"
#include "state/wording.h"

TExitMenu* ExitMenu = nullptr;

namespace {

struct TLine {
    double x, y;
};

// One text of the board: the state that shows it, its lines with one place for each line, their
// count, and whether it is printed in red.
struct TQuestion {
    TGameState state;
    const char* const* lines;
    const TLine* places;
    int count;
    bool red;  // the messages of the score server's connection
};

constexpr TLine QuitPlaces[] = {{-3.5, 1}};
constexpr TLine ClearRecordsPlaces[] = {{-2, 1.5}, {-2, 0}};
constexpr TLine LeaveGamePlaces[] = {{-3.3, 1}};
constexpr TLine SubmitPlaces[] = {{-2.1, 2}, {-2.2, 1}, {-2.8, 0}, {-2.2, -1}};
constexpr TLine ConnectingPlaces[] = {{-2.5, 1}, {-3.1, -0.5}};
constexpr TLine ConnectFailedPlaces[] = {{-2.4, 2}, {-3.1, 1}, {-2.2, 0}, {-2.7, -1}};

// The count is taken from the arrays themselves, and both arrays must have the same length N or
// the call does not compile. This guarantees that every line has a place.
template <size_t N>
constexpr TQuestion Question(TGameState state, const char* const (&lines)[N], const TLine (&places)[N],
                             bool red = false) {
    return {state, lines, places, static_cast<int>(N), red};
}

// Draw prints every entry whose state matches the current one. A state that is not listed here
// shows only the answers.
constexpr TQuestion Questions[] = {
    Question(gsConfirmQuit, QuitQuestion, QuitPlaces),
    Question(gsConfirmClearRecords, ClearRecordsQuestion, ClearRecordsPlaces),
    Question(gsConfirmLeaveGame, LeaveGameQuestion, LeaveGamePlaces),
    Question(gsConfirmSubmit, SubmitQuestion, SubmitPlaces),
    Question(gsConnecting, ConnectingMessage, ConnectingPlaces, true),
    Question(gsConnectFailed, ConnectFailedQuestion, ConnectFailedPlaces, true),
};

constexpr float TextScale = 0.5f;
constexpr float TextSpacing = 0.1f;

void PrintLine(const char* text, double x, double y) {
    iPrint(text, V2(x, y), V2(TextScale, TextScale), TextSpacing, GameFont);
}

void PrintAnswer(const char* word, double x, bool highlighted) {
    if (highlighted) {
        iPrintColorSet(1, 1, 1, 1);
    } else {
        iPrintColorSet(0, 0, 0, 1);
    }
    // Both answers are printed at y = -2.5, inside ItemAt's band between -3 and -2.
    PrintLine(word, x, -2.5);
}

}  // namespace

void TExitMenu::Load() {
    Background = CreatePictureSprite(SpriteMesh, "data\\Ask.png", 1, 1);
    iSpriteScaleSet(Background, V2(8, 6));
    iSpriteLocationSet(Background, V2(0, 0));
    // After loading, Yes is the hovered answer.
    Item = 1;
}

void TExitMenu::Show() { iSpriteShow(Background); }

void TExitMenu::Hide() { iSpriteHide(Background); }

void TExitMenu::Toggle() {
    // An Item other than 1 or 2 is left as it is, but the sound still plays.
    if (Item == 1) {
        Item = 2;
    } else if (Item == 2) {
        Item = 1;
    }
    if (Settings.SoundOn) iSoundPlayNow(MenuChangeSound, 0);
}

void TExitMenu::Draw(TGameState state) {
    iPrintsHide();
    // Questions are printed in yellow by default. A red question sets white when it is done, and
    // the answers then set their own colours.
    iPrintColorSet(1, 1, 0, 1);
    for (const TQuestion& question : Questions) {
        if (question.state != state) continue;
        if (question.red) iPrintColorSet(1, 0, 0, 1);
        for (int i = 0; i < question.count; i++)
            PrintLine(question.lines[i], question.places[i].x, question.places[i].y);
        if (question.red) iPrintColorSet(1, 1, 1, 1);
    }
    // While a score is being sent there is nothing to answer, so neither Yes nor No is printed.
    if (state == gsConnecting) return;
    // Yes is printed at x = -3 and No at x = 1.5, matching ItemAt's areas -3..0 and 1..4.
    PrintAnswer(YesWord, -3, Item == 1);
    PrintAnswer(NoWord, 1.5, Item == 2);
}

uint8_t TExitMenu::ItemAt(double x, double y) {
    // The bounds are strict, so y of exactly -3 or -2 selects nothing. A point in the gap between
    // x = 0 and x = 1 also gives 0.
    if (!(y > -3 && y < -2)) return 0;
    if (x > -3 && x < 0) return 1;
    if (x > 1 && x < 4) return 2;
    return 0;
}
