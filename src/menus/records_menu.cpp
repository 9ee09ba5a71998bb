// The table's lines and items by place and colour, and the items' mouse areas.
#include "menus/records_menu.h"

#include <cstdio>

#include "engine/engine.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"
#include "state/wording.h"

TRecordsMenu* RecordsMenu = nullptr;

namespace {

void PrintItem(const char* text, double x, double y, float scaleY, bool highlighted) {
    if (highlighted) {
        iPrintColorSet(1, 1, 1, 1);
    } else {
        iPrintColorSet(0, 0, 0, 1);
    }
    iPrint(text, V2(x, y), V2(0.4, scaleY), 0.1f, GameFont);
}

}  // namespace

std::string RecordLine(const TRecordEntry& entry) {
    char line[64];
    std::snprintf(line, sizeof line, "%10s %6d", entry.Name.c_str(), static_cast<int>(entry.Score));
    return line;
}

void TRecordsMenu::Load() {
    Background = CreatePictureSprite(SpriteMesh, "data\\Records.png", 1, 1);
    iSpriteScaleSet(Background, V2(12, 12));
    iSpriteLocationSet(Background, V2(0, 0));
    Item = 1;
}

void TRecordsMenu::Show() { iSpriteShow(Background); }

void TRecordsMenu::Hide() { iSpriteHide(Background); }

void TRecordsMenu::MoveHover(bool up) {
    if (up) {
        Item = Item <= 1 ? 3 : static_cast<uint8_t>(Item - 1);
    } else {
        Item = Item >= 3 ? 1 : static_cast<uint8_t>(Item + 1);
    }
}

void TRecordsMenu::Draw() {
    iPrintsHide();
    iPrintColorSet(1, 1, 0, 1);
    for (int rank = 1; rank <= 10; rank++) {
        const std::string line = RecordLine(Records.Entry(rank));
        iPrint(line.c_str(), V2(-5.5, 6.5 - 0.98 * rank), V2(0.5, 0.5), 0.1f, GameFont);
    }
    PrintItem(RecordsBackWord, -6, -5.5, 0.4f, Item == riBack);
    PrintItem(RecordsClearWords, -5, -6.5, 0.4f, Item == riClear);
    PrintItem(RecordsOnlineWords, -4, -7.5, 0.33f, Item == riOnline);
}

uint8_t TRecordsMenu::ItemAt(double x, double y) {
    uint8_t found = 0;
    if (x > -6.3 && x < -4.2 && y > -5.8 && y < -5) found = riBack;
    if (x > -5.3 && x < 2.8 && y > -6.8 && y < -6) found = riClear;
    if (x > -4.5 && x < 7.2 && y > -8 && y < -7) found = riOnline;
    return found;
}
