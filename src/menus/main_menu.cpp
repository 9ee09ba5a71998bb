// The main menu's pictures and mouse areas.
#include "menus/main_menu.h"

#include <string>

#include "engine/engine.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"

TMainMenu* MainMenu = nullptr;

namespace {
const char* const ItemNames[6] = {"Start", "Options", "Help", "Highscores", "Web", "Exit"};
}  // namespace

void TMainMenu::Load() {
    Item = 1;
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < 6; i++) {
            std::string picture = std::string("data\\") + (pass == 0 ? "PMM" : "AMM") + ItemNames[i] + ".png";
            int sprite = CreatePictureSprite(SpriteMesh, picture.c_str(), 1, 1);
            iSpriteScaleSet(sprite, V2(6, 1));
            iSpriteLocationSet(sprite, V2(6, 8 - 2 * i));
            (pass == 0 ? NormalSprites : ActiveSprites)[i] = sprite;
        }
    }
}

void TMainMenu::Show() {
    for (int sprite : NormalSprites) iSpriteShow(sprite);
    if (Item >= 1 && Item <= 6) iSpriteShow(ActiveSprites[Item - 1]);
}

void TMainMenu::Hide() {
    for (int sprite : NormalSprites) iSpriteHide(sprite);
    for (int sprite : ActiveSprites) iSpriteHide(sprite);
}

void TMainMenu::MoveHover(bool up) {
    if (up) {
        Item = Item <= 1 ? 6 : static_cast<uint8_t>(Item - 1);
    } else {
        Item = Item >= 6 ? 1 : static_cast<uint8_t>(Item + 1);
    }
    if (Settings.SoundOn) iSoundPlayNow(MenuChangeSound, 0);
}

// The areas span x 2..11 and y from one unit below to one above each picture's centre line
// (they are not centred on the pictures, which span x 1.2..10.8).
uint8_t TMainMenu::ItemAt(double x, double y) {
    uint8_t found = 0;
    if (!(x > 2 && x < 11)) return found;
    for (int i = 0; i < 6; i++) {
        const double centre = 8 - 2 * i;
        if (y > centre - 1 && y < centre + 1) found = static_cast<uint8_t>(i + 1);
    }
    return found;
}
