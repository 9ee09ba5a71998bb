// The name entry's board, fields, typing and mouse areas.
#include "menus/record_input_menu.h"

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "menus/typing.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"
#include "state/wording.h"

TRecordInputMenu* RecordInputMenu = nullptr;

namespace {

constexpr const char* Underline = "_________________";

void Print(const std::string& text, double x, double y, double scale = 0.4) {
    iPrint(text.c_str(), V2(x, y), V2(scale, scale), 0.1f, GameFont);
}

void Colour(bool white) {
    if (white) {
        iPrintColorSet(1, 1, 1, 1);
    } else {
        iPrintColorSet(0, 0, 0, 1);
    }
}

}  // namespace

void TRecordInputMenu::Load() {
    Background = CreatePictureSprite(SpriteMesh, "data\\Records.png", 1, 1);
    iSpriteScaleSet(Background, V2(12, 12));
    iSpriteLocationSet(Background, V2(0, 0));
    // Every Load starts on the name field.
    Item = niName;
    LastBlink = 0;
    BlinkInterval = 0.5L;
    CursorOn = true;
}

TStateRequest TRecordInputMenu::Show() {
    ShowBoard();
    return gsNameEntryEdit1;
}

void TRecordInputMenu::ShowBoard() { iSpriteShow(Background); }

void TRecordInputMenu::Hide() { iSpriteHide(Background); }

TStateRequest TRecordInputMenu::MoveHover(bool up) {
    if (up) {
        Item = Item <= 1 ? 4 : static_cast<uint8_t>(Item - 1);
    } else {
        Item = Item >= 4 ? 1 : static_cast<uint8_t>(Item + 1);
    }
    // The state follows the item: Down from the additional text reaches OK and asks for
    // gsNameEntry, and Up from the name wraps to Cancel.
    return Item == niName ? gsNameEntryEdit1 : Item == niAddText ? gsNameEntryEdit2 : gsNameEntry;
}

void TRecordInputMenu::Draw(int32_t score, TGameState state, bool letterGridShown) {
    iPrintsHide();
    Colour(false);
    Print(NameEntryScoreLabel + std::to_string(score), -4.3, 4);
    Print(NameEntryNamePrompt, -3.9, 1);
    Print(Underline, -5.7, 0, 0.6);

    // The field being edited blinks its cursor; the text stays centred by its own length.
    auto field = [&](const std::string& text, double y, TGameState editing, uint8_t item) {
        // About 0.25 units per character to the left keeps the text centred: 6 characters start at
        // -1.5. The cursor is not counted, so the text does not shift while it blinks.
        const double x = -0.25 * static_cast<double>(text.size());
        // A field not being edited is white only while its item is highlighted.
        if (state != editing) {
            Colour(Item == item);
            Print(text, x, y);
            return;
        }
        // Both fields share one blink clock and cursor, but only the field being edited advances
        // them.
        const long double now = iSystemTimer();
        if (now - LastBlink > BlinkInterval) {
            LastBlink = now;
            CursorOn = !CursorOn;
        }
        Colour(true);
        Print(CursorOn ? text + "I" : text, x, y);
    };
    field(Name, 0, gsNameEntryEdit1, niName);
    Colour(false);
    Print(NameEntryAddTextPrompt, -2.8, -1);
    Print(Underline, -5.7, -2, 0.6);
    field(AddText, -2, gsNameEntryEdit2, niAddText);
    // With the grid shown, OK and Cancel are left undrawn.
    if (letterGridShown) return;
    Colour(Item == niOk);
    Print(NameEntryOkWord, -3.5, -5.5);
    Colour(Item == niCancel);
    Print(NameEntryCancelWord, 1, -5.5);
}

TStateRequest TRecordInputMenu::Type(TGameState state) {
    // In any state other than the two editing ones, no key is read and nothing changes.
    std::string* text = state == gsNameEntryEdit1 ? &Name : state == gsNameEntryEdit2 ? &AddText : nullptr;
    if (!text) return std::nullopt;
    const int key = TypedKey();
    if (TypeInto(*text, key, NameEntryCapacity)) return std::nullopt;
    // Enter leaves editing but keeps the item, so the same field stays highlighted.
    if (key == KeyEnter) return gsNameEntry;
    return std::nullopt;
}

uint8_t TRecordInputMenu::ItemAt(double x, double y) {
    uint8_t found = 0;
    // Each test overwrites found; the four areas do not overlap.
    if (x > -2 && x < 2.5 && y > -0.3 && y < 0.3) found = niName;
    if (x > -3.5 && x < 2.5 && y > -3.4 && y < -1.8) found = niAddText;
    if (x > -4 && x < -2.5 && y > -6.5 && y < -4.5) found = niOk;
    if (x > 0.5 && x < 4 && y > -6.5 && y < -4.5) found = niCancel;
    return found;
}
