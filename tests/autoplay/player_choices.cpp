// The player's choices by game state: how it aims and shoots, pauses, leaves, restarts, and
// goes through the screens and the name entry.
#include <chrono>
#include <cmath>
#include <thread>

#include "autoplayer.h"
#include "engine/key_codes.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/gun.h"
#include "gameplay/missile.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "state/program_state.h"

namespace {

// Subtracted from atan2 in AimAt, so an aim of 0 lies along the diagonal.
constexpr long double QuarterPi = 0.785398163397448309615660845819875721L;
// Missile speed in world units per second (0.2 a frame).
constexpr double MissileSpeed = 12;
// An egg rolls one grid unit (0.1 world units) a tenth of a second at speed 1.
constexpr double EggSpeed = 1;

// TypeLetter picks from these uniformly.
const int LetterKeys[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                          33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
// Offered while the options wait for a new boss key, each with a random set of modifiers.
const int BossKeyCandidates[] = {2, 3, 11, 15, 16, 19, 21, 34, 35, 45, 48, 59, 60, 64, 68, 87, 88};
// In the wait for a key, each of these is held on its own with chance 0.15.
const int Modifiers[] = {KeyLeftShift, KeyRightShift, KeyLeftAlt, KeyRightAlt, KeyLeftCtrl, KeyRightCtrl};

}  // namespace

// Each call runs one action. The action moves the clock itself through Frame, Wait or Press. A
// paused gsPlaying is handled like gsPaused. A question's argument is how often its first item is
// chosen.
void Autoplay::Decide() {
    switch (GameState) {
        case gsMainMenu:
            OnMainMenu();
            break;
        case gsPlaying:
            if (GamePaused) {
                InPause();
            } else {
                InPlay();
            }
            break;
        case gsPaused:
            InPause();
            break;
        case gsLevelIntro:
        case gsLevelStart:
        case gsLifeLost:
        case gsGameOverSnake:
        case gsGameOver:
            InTimedStep();
            break;
        case gsOptions:
        case gsOptionsEditName:
        case gsOptionsWaitKey:
            InOptions();
            break;
        case gsHelp:
            InHelp();
            break;
        case gsRecords:
            InRecords();
            break;
        case gsNameEntry:
        case gsNameEntryEdit1:
        case gsNameEntryEdit2:
            InNameEntry();
            break;
        case gsConfirmQuit:
            AnswerQuestion(0.05);
            break;
        case gsConfirmLeaveGame:
            AnswerQuestion(0.4);
            break;
        case gsConfirmClearRecords:
            AnswerQuestion(0.4);
            break;
        case gsConfirmSubmit:
        case gsConnectFailed:
            AnswerQuestion(0.1);
            break;
        case gsConnecting:
            WhileConnecting();
            break;
        default:
            Frame();  // the exit screen, which ends the program by itself
            break;
    }
}

// Holds each modifier that the settings require for the boss key, choosing the left or the right
// one at random.
void Autoplay::BossKey() {
    std::vector<int> modifiers;
    if (Settings.BossShift) modifiers.push_back(Chance(0.5) ? KeyLeftShift : KeyRightShift);
    if (Settings.BossAlt) modifiers.push_back(Chance(0.5) ? KeyLeftAlt : KeyRightAlt);
    if (Settings.BossCtrl) modifiers.push_back(Chance(0.5) ? KeyLeftCtrl : KeyRightCtrl);
    PressWith(modifiers, Settings.BossKey);
}

void Autoplay::AltEnter() { PressWith({Chance(0.5) ? KeyLeftAlt : KeyRightAlt}, KeyEnter); }

// P, Space or Pause, with equal chance.
void Autoplay::PauseKey() {
    const int keys[] = {KeyP, KeySpace, KeyPause};
    Press({keys[Roll(3)]});
}

// Shift, left or right, is held for 30% of the letters.
void Autoplay::TypeLetter() {
    const int letter = LetterKeys[Roll(std::size(LetterKeys))];
    if (Chance(0.3)) {
        PressWith({Chance(0.5) ? KeyLeftShift : KeyRightShift}, letter);
    } else {
        Press({letter});
    }
}

// At most six presses in random directions, so this is a random walk that may stop short of the
// item. It also stops when the item is reached or the menu is left.
void Autoplay::MoveMainMenuTo(uint8_t item) {
    for (int i = 0; i < 6 && GameState == gsMainMenu && MainMenu->Item != item; i++)
        Press({Chance(0.5) ? KeyUp : KeyDown});
}

void Autoplay::OnMainMenu() {
    // Builds an action for an item: a click on it, or arrows and then Enter. Enter is pressed only
    // while the main menu is still shown.
    const auto choose = [this](uint8_t item) {
        return [this, item] {
            if (Chance(0.5)) {
                ClickInside(scMainMenu, item, TMainMenu::ItemAt);
            } else {
                MoveMainMenuTo(item);
                if (GameState == gsMainMenu) Press({KeyEnter});
            }
        };
    };
    Choose({{8, choose(miStart)},
            {3, choose(miOptions)},
            {2, choose(miHelp)},
            {3, choose(miHighscores)},
            {0.3, choose(miWeb)},
            {1, choose(miExit)},
            {0.5, [this] { Press({KeyEscape}); }},
            {0.5,
             [this] {
                 // A close request goes on the fake window's queue, and one frame lets the program
                 // see it.
                 fake->windowEvents.push_back(weClose);
                 Frame();
             }},
            {1, [this] { ClickInside(scMainMenu, static_cast<uint8_t>(1 + Roll(6)), TMainMenu::ItemAt); }},
            {0.4, [this] { BossKey(); }},
            {0.4, [this] { AltEnter(); }},
            {1, [this] { Wait(Between(0.1, 2)); }}});
}

void Autoplay::InPlay() {
    // Playing for 2 to 12 seconds has by far the largest weight; the other actions interrupt play.
    Choose({{80, [this] { PlayFor(Between(2, 12)); }},
            {12, [this] { Wait(Between(3, 30)); }},
            {3, [this] { PauseKey(); }},
            {1,
             [this] {
                 // Minimise, wait up to a second, then restore and activate the window in the same
                 // frame.
                 fake->windowEvents.push_back(weMinimize);
                 Frame();
                 Wait(Between(0, 1));
                 fake->windowEvents.push_back(weRestore);
                 fake->windowEvents.push_back(weActivate);
                 Frame();
             }},
            {5, [this] { Press({KeyEscape}); }},
            {0.6, [this] { BossKey(); }},
            {0.6, [this] { AltEnter(); }},
            {0.3, [this] {
                 fake->windowEvents.push_back(weClose);
                 Frame();
             }}});
}

// Mostly the pause keys, which resume play; clicks land anywhere in the same box as in timed
// steps.
void Autoplay::InPause() {
    Choose({{8, [this] { PauseKey(); }},
            {1, [this] { Press({KeyEscape}); }},
            {1, [this] { Wait(Between(0.1, 2)); }},
            {1, [this] { ClickAt(Between(-10, 10), Between(-8, 8)); }},
            {0.3, [this] { BossKey(); }},
            {0.3, [this] { AltEnter(); }}});
}

void Autoplay::InTimedStep() {
    // Mostly short waits, so the timed screens run out by themselves.
    Choose({{20, [this] { Wait(Between(0.05, 0.5)); }},
            {1, [this] { Press({KeyEscape}); }},
            {1, [this] { ClickAt(Between(-10, 10), Between(-8, 8)); }},
            {0.2, [this] { BossKey(); }},
            {0.2, [this] { AltEnter(); }}});
}

void Autoplay::InOptions() {
    // In the name field: letters, deletion, Enter, or leaving the field with the arrows.
    if (GameState == gsOptionsEditName) {
        Choose({{6, [this] { TypeLetter(); }},
                {1, [this] { Press({KeyBackspace}); }},
                {1, [this] { Press({KeyEnter}); }},
                {1, [this] { Press({Chance(0.5) ? KeyUp : KeyDown}); }}});
        return;
    }
    if (GameState == gsOptionsWaitKey) {
        Choose({{4,
                 [this] {
                     std::vector<int> modifiers;
                     for (int modifier : Modifiers) {
                         if (Chance(0.15)) modifiers.push_back(modifier);
                     }
                     PressWith(modifiers, BossKeyCandidates[Roll(std::size(BossKeyCandidates))]);
                 }},
                {1, [this] { Press({Chance(0.5) ? KeyUp : KeyDown}); }},
                {1, [this] { Press({KeyEnter}); }}});
        return;
    }
    // Fits OptionsClickAt to the uint8_t item that ClickInside takes.
    const auto optionsItem = [](double x, double y) { return static_cast<uint8_t>(OptionsClickAt(x, y)); };
    Choose({{4, [this] { Press({Chance(0.5) ? KeyUp : KeyDown}); }},
            {2, [this] { Press({Chance(0.5) ? KeyLeft : KeyRight}); }},
            {3, [this] { Press({KeyEnter}); }},
            {3,
             [this, optionsItem] {
                 // Any of the words, the fields, Apply and Cancel.
                 ClickInside(scOptions, static_cast<uint8_t>(1 + Roll(10)), optionsItem);
             }},
            {1, [this] { Press({KeyEscape}); }},
            {1,
             [this] {
                 // To the boss key's row, to wait for a new one.
                 for (int i = 0; i < 7 && GameState == gsOptions && OptMenu->Item != orBossKey; i++)
                     Press({KeyDown});
                 // Enter only when still in the options. After seven Down presses the row may
                 // still not be orBossKey.
                 if (GameState == gsOptions) Press({KeyEnter});
             }},
            {0.3, [this] { BossKey(); }},
            {0.3, [this] { AltEnter(); }}});
}

void Autoplay::InHelp() {
    Choose({{6,
             [this] {
                 const int keys[] = {KeyUp, KeyDown, KeyLeft, KeyRight};
                 Press({keys[Roll(4)]});
             }},
            {3, [this] { Press({KeyEnter}); }},
            {3, [this] { ClickInside(scHelp, static_cast<uint8_t>(1 + Roll(3)), THelpMenu::ItemAt); }},
            {1, [this] { Press({KeyEscape}); }}});
}

void Autoplay::InRecords() {
    Choose({{3, [this] { Press({Chance(0.5) ? KeyUp : KeyDown}); }},
            {2,
             [this] {
                 // Enter on the online table restarts the program: seldom.
                 if (RecordsMenu->Item != riOnline || Chance(0.2)) {
                     Press({KeyEnter});
                 } else {
                     Press({KeyUp});
                 }
             }},
            {2, [this] { ClickInside(scRecords, static_cast<uint8_t>(1 + Roll(2)), TRecordsMenu::ItemAt); }},
            {0.2, [this] { ClickInside(scRecords, riOnline, TRecordsMenu::ItemAt); }},
            {2, [this] { Press({KeyEscape}); }},
            {1, [this] { Wait(Between(0.1, 2)); }}});
}

void Autoplay::InNameEntry() {
    // The edit states get typing; plain gsNameEntry moves to OK, Cancel or Escape.
    if (GameState != gsNameEntry) {
        Choose({{8, [this] { TypeLetter(); }},
                {1, [this] { Press({KeyBackspace}); }},
                {2, [this] { Press({KeyEnter}); }},
                {2, [this] { Press({Chance(0.5) ? KeyUp : KeyDown}); }},
                {1,
                 [this] {
                     ClickInside(scNameEntry, static_cast<uint8_t>(1 + Roll(4)), TRecordInputMenu::ItemAt);
                 }},
                {0.1, [this] { BossKey(); }},
                {0.1, [this] { AltEnter(); }}});
        return;
    }
    Choose({{4,
             [this] {
                 // To OK and Enter.
                 for (int i = 0; i < 4 && GameState == gsNameEntry && RecordInputMenu->Item != niOk; i++)
                     Press({KeyDown});
                 if (GameState == gsNameEntry) Press({KeyEnter});
             }},
            {2, [this] { ClickInside(scNameEntry, niOk, TRecordInputMenu::ItemAt); }},
            {2, [this] { Press({Chance(0.5) ? KeyUp : KeyDown}); }},
            {1, [this] { Press({KeyEnter}); }},
            {0.5, [this] { Press({KeyEscape}); }},
            {0.5, [this] { ClickInside(scNameEntry, niCancel, TRecordInputMenu::ItemAt); }}});
}

// The answer is chosen first, then the way of giving it: a click, arrows and Enter, or Escape.
void Autoplay::AnswerQuestion(double yes) {
    // One time in ten the question is left open for a while.
    if (Chance(0.1)) {
        Wait(Between(0.1, 1));
        return;
    }
    // Item 1 with probability yes, else item 2.
    const uint8_t answer = Chance(yes) ? 1 : 2;
    // Way 0 clicks. Way 1, or any answer 1, uses the keys. Only way 2 with answer 2 presses
    // Escape.
    const int way = static_cast<int>(Roll(3));
    if (way == 0) {
        ClickInside(scQuestion, answer, TExitMenu::ItemAt);
    } else if (way == 1 || answer == 1) {
        const TGameState state = GameState;
        // At most two presses of Left or Down; this ends early on the right item or a change of
        // state.
        for (int i = 0; i < 2 && GameState == state && ExitMenu->Item != answer; i++)
            Press({Chance(0.5) ? KeyLeft : KeyDown});
        if (GameState == state) Press({KeyEnter});
    } else {
        Press({KeyEscape});
    }
}

// The submission's worker runs in real time: frames without simulated time until it is done.
void Autoplay::WhileConnecting() {
    // Up to 20000 sleeps of a millisecond, about 20 s of real time; Frame(0) adds no simulated
    // time.
    for (int i = 0; i < 20000 && GameState == gsConnecting; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frame(0);
    }
    if (GameState == gsConnecting) checks.Fault("submission", "no outcome within 20 s");
}

void Autoplay::PlayFor(double seconds) {
    // Stops at the end of the time, on a program restart (programRuns changed), or when play ends
    // or pauses. A loaded, unspent missile is shot; otherwise a frame passes.
    const long long run = programRuns;
    const double end = tally.SimulatedSeconds() + seconds;
    while (tally.SimulatedSeconds() < end && run == programRuns && GameState == gsPlaying && !GamePaused) {
        const TMissile& missile = *Game->Missile;
        if (missile.Loaded && !missile.Spent) {
            Shoot();
        } else {
            Frame();
        }
    }
}

// The gun turns to where the cursor is: the cursor for an egg flying through world (x, y),
// or false when no aim of the gun reaches it.
bool Autoplay::AimAt(double x, double y, double& cursorX, double& cursorY) const {
    // Starts with the direction from (-12.8, -10.4) to the target. Each of six rounds takes the
    // point 3 units from there at angle 0.7·aim + π/4 and aims again from that point.
    long double aim = std::atan2(y + 10.4L, x + 12.8L) - QuarterPi;
    for (int i = 0; i < 6; i++) {
        const long double phi = 0.7L * aim + QuarterPi;
        const long double fromX = 3 * std::cos(phi) - 12.8L, fromY = 3 * std::sin(phi) - 10.4L;
        aim = std::atan2(y - fromY, x - fromX) - QuarterPi;
    }
    // The aim must lie strictly between -π/4 and π/4.
    if (!(aim > -QuarterPi && aim < QuarterPi)) return false;
    const double slope = static_cast<double>(std::tan(aim) + QuarterPi);
    if (slope <= 0.01) return false;
    // The cursor is at most 24 wide. A slope of 1 gives width 23 and cursor (7, 11).
    // TGun::AimTowards gives the final answer; check is only a scratch output.
    const double width = std::min(24.0, 23.0 / slope);
    cursorX = width - 16;
    cursorY = slope * width - 12;
    long double check = 0;
    return TGun::AimTowards(cursorX, cursorY, check);
}

// Mostly an egg of the missile's colour next to one of the same colour, sometimes any egg;
// where it will be when the shot gets there.
bool Autoplay::ChooseTarget(double& x, double& y) {
    const auto& eggs = Game->Eggs;
    const uint8_t color = Game->Missile->Color;
    std::vector<std::pair<double, size_t>> candidates;
    for (size_t i = 0; i < eggs.size(); i++) {
        const TEgg& egg = *eggs[i];
        // Skips eggs not yet entered or at GridX 0, hatching eggs and eggs whose State is 0 or
        // more.
        if (egg.GridX <= 0 || egg.Hatching || egg.State >= 0) continue;
        // A random 0 to 1, plus 2 for the missile's colour, plus 3 more if a neighbour on the
        // track shares it, plus 1 for a bonus. So at most just under 7.
        double worth = Between(0, 1);
        if (egg.Color() == color) worth += 2;
        const bool before = i > 0 && eggs[i - 1]->Color() == color && eggs[i - 1]->GridX > 0;
        const bool after = i + 1 < eggs.size() && eggs[i + 1]->Color() == color && eggs[i + 1]->GridX > 0;
        if (egg.Color() == color && (before || after)) worth += 3;
        if (egg.HasBonus) worth += 1;
        candidates.emplace_back(worth, i);
    }
    if (candidates.empty()) return false;
    // The random pick stands a quarter of the time; otherwise the highest worth wins, the first
    // one on a tie, since > is strict.
    size_t pick = candidates[Roll(candidates.size())].second;
    if (!Chance(0.25)) {
        double best = -1;
        for (const auto& [worth, index] : candidates) {
            if (worth > best) best = worth, pick = index;
        }
    }
    const TEgg& egg = *eggs[pick];
    // A grid unit is a tenth of a world unit, and world y falls as GridY grows.
    const double eggX = static_cast<double>(Game->OriginX + egg.GridX / 10.0L);
    const double eggY = static_cast<double>(Game->OriginY - egg.GridY / 10.0L);
    const double speed = egg.Speed == 0 ? 0 : EggSpeed;
    const double dx[5] = {0, 0, 1, 0, -1}, dy[5] = {0, 1, 0, -1, 0};
    // Directions index dx and dy; any value above 4 is treated as 0, which does not move.
    const int direction = egg.Direction <= 4 ? egg.Direction : 0;
    x = eggX, y = eggY;
    // Three rounds of refining. The flight time from (-11.5, -9) at MissileSpeed, plus 0.06 s,
    // moves the egg along its direction. An egg at (0.5, 3) is 16.97 away, giving 1.47 s; in
    // direction 2 its x grows by 1.47.
    for (int i = 0; i < 3; i++) {
        const double flight = std::hypot(x + 11.5, y + 9) / MissileSpeed + 0.06;
        x = eggX + dx[direction] * speed * flight;
        y = eggY + dy[direction] * speed * flight;
    }
    return true;
}

void Autoplay::Shoot() {
    double x = 0, y = 0, cursorX = 0, cursorY = 0;
    bool aimed = false;
    // One shot in ten, or with no target or no reachable aim, goes to a random cursor.
    if (!Chance(0.1) && ChooseTarget(x, y)) aimed = AimAt(x, y, cursorX, cursorY);
    if (!aimed) cursorX = Between(-12, 14), cursorY = Between(-10, 11);
    PointAt(cursorX, cursorY);
    const long long run = programRuns;
    Frame();
    Frame();  // the gun turns in one frame, the loaded egg takes its direction in the next
    // Gives up when those two frames restarted the program or left unpaused play.
    if (run != programRuns || GameState != gsPlaying || GamePaused) return;
    // One shot in five is fired with a Ctrl key, the rest with a click and a frame; every shot is
    // counted.
    if (Chance(0.2)) {
        Press({Chance(0.5) ? KeyLeftCtrl : KeyRightCtrl});
    } else {
        fake->ClickMouse();
        Frame();
    }
    tally.shots++;
}
