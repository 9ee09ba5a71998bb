// The help pages and the three items' words, places and mouse areas.
#include "menus/help_menu.h"

#include <cstdio>

#include "engine/engine.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"
#include "state/wording.h"

THelpMenu* HelpMenu = nullptr;

namespace {

// This count must match the length of Pages. Pages are numbered from 1 and stored from index 0.
constexpr uint8_t PageCount = 6;

void PrintItem(const char* text, double x, bool highlighted) {
    if (highlighted) {
        iPrintColorSet(1, 1, 1, 1);
    } else {
        iPrintColorSet(0, 0, 0, 1);
    }
    iPrint(text, V2(x, -6.7), V2(0.3, 0.5), 0.1f, GameFont);
}

}  // namespace

void THelpMenu::Load() {
    Background = CreatePictureSprite(SpriteMesh, "data\\Records.png", 1, 1);
    iSpriteScaleSet(Background, V2(12, 12));
    iSpriteLocationSet(Background, V2(0, 0));
    for (int page = 1; page <= PageCount; page++) {
        char file[32];
        // File names are numbered like the pages: page 3 loads data\over3.png.
        std::snprintf(file, sizeof file, "data\\over%d.png", page);
        int& sprite = Pages[page - 1];
        sprite = CreatePictureSprite(SpriteMesh, file, 1, 1);
        iSpriteScaleSet(sprite, V2(8, 6));
        iSpriteLocationSet(sprite, V2(0, 1));
    }
    // After loading, Previous is hovered and page 1 is current.
    Item = 1;
    Page = 1;
}

void THelpMenu::Show() {
    Page = 1;
    iSpriteShow(Background);
    // Only page 1 is shown here; the other page sprites are not touched.
    iSpriteShow(Pages[0]);
}

void THelpMenu::Hide() {
    iSpriteHide(Background);
    for (int sprite : Pages) iSpriteHide(sprite);
}

void THelpMenu::MoveHover(bool up) {
    if (up) {
        // Up from item 1 wraps to 3, and down from 3 wraps to 1. An Item of 0 becomes 3 going up
        // and 1 going down.
        Item = Item <= 1 ? 3 : static_cast<uint8_t>(Item - 1);
    } else {
        Item = Item >= 3 ? 1 : static_cast<uint8_t>(Item + 1);
    }
}

void THelpMenu::TurnPage(bool back) {
    if (back) {
        // Back from page 1 gives page 6, and forward from page 6 gives page 1.
        Page = Page <= 1 ? PageCount : static_cast<uint8_t>(Page - 1);
    } else {
        Page = Page >= PageCount ? 1 : static_cast<uint8_t>(Page + 1);
    }
    // Every page is hidden before the current one is shown, so only one page is visible
    // afterwards.
    for (int sprite : Pages) iSpriteHide(sprite);
    iSpriteShow(Pages[Page - 1]);
}

void THelpMenu::Draw() {
    iPrintsHide();
    PrintItem(HelpPreviousWord, -5, Item == hiPrevious);
    PrintItem(HelpNextWord, -0.3, Item == hiNext);
    PrintItem(RecordsBackWord, 3.7, Item == hiBack);
}

uint8_t THelpMenu::ItemAt(double x, double y) {
    // The y band is strict, lying between -7.7 and -5.7, and the items are printed at its middle,
    // y = -6.7. Points between the three x ranges give 0.
    if (y <= -7.7 || y >= -5.7) return 0;
    if (x > -5 && x < -0.5) return hiPrevious;
    if (x > 0.3 && x < 2.8) return hiNext;
    if (x > 3.5 && x < 6) return hiBack;
    return 0;
}
