// The options' rows, typing, key capture and mouse areas.
#include "menus/opt_menu.h"

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "menus/key_names.h"
#include "menus/typing.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"
#include "state/wording.h"

TOptMenu* OptMenu = nullptr;

namespace {

// The underline drawn in black under the highlighted row.
constexpr const char* Marker = "____________________";
// Indexed by row number, so entry 0 is never read and orDisplay (1) sits at 4.5.
constexpr double RowY[] = {0, 4.5, 2.5, 0.5, -1.4, -3.2, -5.5, -7};

void Colour(bool white) {
    if (white) {
        iPrintColorSet(1, 1, 1, 1);
    } else {
        iPrintColorSet(0, 0, 0, 1);
    }
}

void Print(const std::string& text, double x, double y, double scaleX = 0.5, double scaleY = 0.5,
           float spacing = 0.1f) {
    iPrint(text.c_str(), V2(x, y), V2(scaleX, scaleY), spacing, GameFont);
}

// Keys the boss key may be: the digits, the letter rows but their last keys, the F keys.
bool AcceptedAsBossKey(int code) {
    // Key 0, which TypedKey gives when nothing was clicked, is refused, so the wait simply goes on
    // into the next frame.
    return (code >= 2 && code <= 27) || (code >= 30 && code <= 38) || (code >= 44 && code <= 50) ||
           (code >= 59 && code <= 68) || code == 87 || code == 88;
}

bool Held(int left, int right) { return iKeyDown(left) || iKeyDown(right); }

// Up or Down (rowUp) or Enter while editing or waiting: back to browsing, one row up for
// either arrow.
TStateRequest BackToBrowsing(TOptMenu& menu, bool rowUp) {
    // Row 1 has no row above it, so it stays where it is; from the additional text (4) either
    // arrow lands on Music (3).
    if (rowUp && menu.Item > 1) menu.Item = static_cast<uint8_t>(menu.Item - 1);
    return gsOptions;
}

}  // namespace

// The modifiers always follow in the order Shift, Alt, Ctrl: a key needing Shift and Ctrl reads as
// its name + "+SHIFT+CTRL".
std::string BossKeyText(const TSettings& settings) {
    std::string text = KeyName(settings.BossKey);
    if (settings.BossShift) text += "+SHIFT";
    if (settings.BossAlt) text += "+ALT";
    if (settings.BossCtrl) text += "+CTRL";
    return text;
}

void TOptMenu::Load() {
    Background = CreatePictureSprite(SpriteMesh, "data\\Options.png", 1, 1);
    iSpriteScaleSet(Background, V2(12, 12));
    iSpriteLocationSet(Background, V2(0, 0));
    Item = orDisplay;
    ModeChanged = false;
    LastBlink = 0;
    // The edit cursor changes state at most once each half second.
    BlinkInterval = 0.5L;
    CursorOn = true;
}

void TOptMenu::Show() { iSpriteShow(Background); }

void TOptMenu::Hide() { iSpriteHide(Background); }

void TOptMenu::MoveHover(bool up) {
    if (up) {
        Item = Item <= 1 ? 7 : static_cast<uint8_t>(Item - 1);
    } else {
        Item = Item >= 7 ? 1 : static_cast<uint8_t>(Item + 1);
    }
}

void TOptMenu::Draw(TGameState state, bool letterGridShown) {
    iPrintsHide();
    // Draws only for the highlighted row, and only in black.
    auto marker = [&](uint8_t row) {
        if (Item != row) return;
        Colour(false);
        Print(Marker, -5.7, RowY[row]);
    };
    // Rows 1 to 3: the label, then the two value words, the one that holds white.
    struct TChoice {
        uint8_t row;
        const char* label;
        const char* first;
        const char* second;
        bool firstHolds;
    };
    // firstHolds picks the white word: Windowed true whitens "windowed", false whitens "full
    // screen"; sound and music do the same with On and Off.
    const TChoice choices[] = {
        {orDisplay, OptionsDisplayLabel, OptionsWindowedWord, OptionsFullScreenWord, EditedSettings.Windowed},
        {orSound, OptionsSoundLabel, OptionsOnWord, OptionsOffWord, EditedSettings.SoundOn},
        {orMusic, OptionsMusicLabel, OptionsOnWord, OptionsOffWord, EditedSettings.MusicOn},
    };
    for (const TChoice& choice : choices) {
        const double y = RowY[choice.row];
        marker(choice.row);
        Colour(false);
        Print(choice.label, -5.7, y);
        Colour(choice.firstHolds);
        Print(choice.first, -0.2, y);
        Colour(false);
        Print("/", 2.8, y);
        Colour(!choice.firstHolds);
        // The display mode's second word is printed narrower and more tightly spaced than the
        // others.
        if (choice.row == orDisplay) {
            Print(choice.second, 4.3, y, 0.4, 0.5, 0.05f);
        } else {
            Print(choice.second, 4.3, y);
        }
    }

    marker(orAddText);
    std::string addText = std::string(OptionsAddTextLabel) + EditedSettings.AddText;
    if (state == gsOptionsEditName) {
        const long double now = iSystemTimer();
        // The cursor toggles on the first frame more than BlinkInterval after the last toggle, so
        // the blink rate does not depend on the frame rate.
        if (now - LastBlink > BlinkInterval) {
            LastBlink = now;
            CursorOn = !CursorOn;
        }
        Colour(true);
        if (CursorOn) addText += "I";
    } else {
        Colour(Item == orAddText);
    }
    Print(addText, -5.7, RowY[orAddText]);
    // With the letter grid shown, the rows from the boss key down (y -3.2 and below) are left
    // undrawn, because the grid's top stands at -2.9.
    if (letterGridShown) return;

    marker(orBossKey);
    Colour(Item == orBossKey);
    Print(OptionsBossKeyLabel, -5.7, RowY[orBossKey]);
    Print(OptionsBossKeyLabel, -5.7, RowY[orBossKey]);
    // "..." stands in for the key name while a new boss key is awaited.
    Print(state == gsOptionsWaitKey ? "..." : BossKeyText(EditedSettings), 2, RowY[orBossKey], 0.4, 0.4);

    Colour(Item == orApply);
    Print(OptionsApplyWord, -4, RowY[orApply]);
    Colour(Item == orCancel);
    Print(NameEntryCancelWord, -4, RowY[orCancel]);
}

void TOptMenu::FlipRow() {
    switch (Item) {
        case orDisplay:
            EditedSettings.Windowed = !EditedSettings.Windowed;
            // ModeChanged is toggled along with the mode, so flipping the mode twice leaves it
            // false again.
            ModeChanged = !ModeChanged;
            break;
        case orSound:
            EditedSettings.SoundOn = !EditedSettings.SoundOn;
            break;
        case orMusic:
            EditedSettings.MusicOn = !EditedSettings.MusicOn;
            break;
        default:
            break;
    }
}

void TOptMenu::ChooseDisplayMode(bool windowed) {
    EditedSettings.Windowed = windowed;
    // ModeChanged is false only when both the choice and the running setting are windowed.
    ModeChanged = !(EditedSettings.Windowed && Settings.Windowed);
}

TStateRequest TOptMenu::TypeAddText() {
    const int key = TypedKey();
    // Letters and Backspace keep the editing going; any other key falls through to the checks
    // below.
    if (TypeInto(EditedSettings.AddText, key, AddTextCapacity)) return std::nullopt;
    if (key == KeyUp || key == KeyDown) return BackToBrowsing(*this, true);
    if (key == KeyEnter) return BackToBrowsing(*this, false);
    return std::nullopt;
}

TStateRequest TOptMenu::CaptureBossKey() {
    TStateRequest request;
    const int key = TypedKey();
    // The modifiers are read as they are held in the frame the accepted key is clicked.
    if (AcceptedAsBossKey(key)) {
        EditedSettings.BossKey = static_cast<uint16_t>(key);
        EditedSettings.BossShift = Held(KeyLeftShift, KeyRightShift);
        EditedSettings.BossAlt = Held(KeyLeftAlt, KeyRightAlt);
        EditedSettings.BossCtrl = Held(KeyLeftCtrl, KeyRightCtrl);
        request = gsOptions;
    }
    // These keys are checked after the capture, so they end the wait even in a frame where no key
    // was taken. Up or Down also moves one row up.
    if (iKeyClick(KeyUp) || iKeyClick(KeyDown)) request = BackToBrowsing(*this, true);
    if (iKeyClick(KeyEnter)) request = BackToBrowsing(*this, false);
    return request;
}

// Each test overwrites found, but the y bands do not overlap, so at most one row matches. Apply
// and Cancel take a narrower x span than the other rows.
uint8_t TOptMenu::RowAt(double x, double y) {
    uint8_t found = 0;
    if (x > -6 && x < 5) {
        if (y > 4 && y < 5) found = orDisplay;
        if (y > 2 && y < 3) found = orSound;
        if (y > 0 && y < 1) found = orMusic;
        if (y > -1.8 && y < -0.8) found = orAddText;
        if (y > -3.5 && y < -2.5) found = orBossKey;
    }
    if (x > -4.5 && x < 1) {
        if (y > -6 && y < -5) found = orApply;
        if (y > -7.5 && y < -6.5) found = orCancel;
    }
    return found;
}

// The display row's word areas are wider than those of sound and music. A point on one of rows 1
// to 3 that misses both words falls through, and since none of the later y bands overlap those
// rows, it ends as None.
TOptionsClick OptionsClickAt(double x, double y) {
    const bool firstWord = x > -0.5 && x < 1;
    const bool secondWord = x > 4 && x < 6;
    if (y > 4 && y < 5) {
        if (x > -0.5 && x < 1.5) return TOptionsClick::Windowed;
        if (x > 4 && x < 6.5) return TOptionsClick::FullScreen;
    }
    if (y > 2 && y < 3) {
        if (firstWord) return TOptionsClick::SoundOn;
        if (secondWord) return TOptionsClick::SoundOff;
    }
    if (y > 0 && y < 1) {
        if (firstWord) return TOptionsClick::MusicOn;
        if (secondWord) return TOptionsClick::MusicOff;
    }
    // Unlike RowAt, these two rows react only on their value side, from x -0.5, not from -6.
    if (x > -0.5 && x < 6.5 && y > -1.8 && y < -0.8) return TOptionsClick::EditAddText;
    if (x > -0.5 && x < 6.5 && y > -3.5 && y < -2.5) return TOptionsClick::WaitForKey;
    if (x > -4.5 && x < 1 && y > -6 && y < -5) return TOptionsClick::Apply;
    if (x > -4.5 && x < 1 && y > -7.5 && y < -6.5) return TOptionsClick::Cancel;
    return TOptionsClick::None;
}
