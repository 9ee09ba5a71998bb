// Eggs: creation, pictures and looks.
#include "gameplay/egg.h"

#include <string>

#include "engine/engine.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"

namespace {

// Indexed by colour code 1..9 and by bonus kind 1..5. The accessors below check the bound before
// indexing.
const char* const ColorFolders[10] = {"",       "red",  "green",  "blue",   "darkblue",
                                      "yellow", "pink", "purple", "orange", "mult"};
const char* const BonusFolders[6] = {"", "bomb", "50", "stop", "gun", "back"};

// For example, folder "red" and number 3 give data\eggs\red\3.png.
std::string PicturePath(const char* folder, int number) {
    return std::string("data\\eggs\\") + folder + "\\" + std::to_string(number) + ".png";
}

}  // namespace

const char* EggColorFolder(uint8_t color) { return color <= 9 ? ColorFolders[color] : ""; }

const char* BonusFolder(uint8_t kind) { return kind <= 5 ? BonusFolders[kind] : ""; }

// Returns null for code 0 and for codes above 9; callers must pass 1..9.
std::unique_ptr<TEgg> CreateEgg(uint8_t color) {
    switch (color) {
        case 1:
            return std::make_unique<TRedEgg>();
        case 2:
            return std::make_unique<TGreenEgg>();
        case 3:
            return std::make_unique<TBlueEgg>();
        case 4:
            return std::make_unique<TDarkBlueEgg>();
        case 5:
            return std::make_unique<TYellowEgg>();
        case 6:
            return std::make_unique<TPinkEgg>();
        case 7:
            return std::make_unique<TPurpleEgg>();
        case 8:
            return std::make_unique<TOrangeEgg>();
        case 9:
            return std::make_unique<TMultEgg>();
        default:
            return nullptr;
    }
}

// Textures 1..11 are the eleven pictures of whichever look is current.
TEgg::~TEgg() {
    for (int i = 1; i <= 11; i++) {
        if (Textures[i]) iTextureDestroy(Textures[i]);
    }
    if (Sprite) iSpriteDestroy(Sprite);
}

// Creates the sprite hidden; Update shows it on the egg's first move. Reset leaves Frame,
// Direction and Speed alone, so these start values come only from here.
void TEgg::LoadPictures(const char* folder) {
    Sprite = iSpriteCreate(SpriteMesh, Camera);
    for (int i = 1; i <= 11; i++) Textures[i] = iTextureCreate(PicturePath(folder, i).c_str());
    iSpriteTextureSwap(Sprite, Textures[1]);
    Frame = 1;
    Direction = dirDown;
    Speed = 1;
}

// Puts the egg back to waiting for a hen, with no pending countdown (State -1) and no bonus.
void TEgg::Reset() {
    GridX = EggWaiting;
    GridY = EggWaiting;
    Hatching = false;
    Hatched = false;
    State = -1;
    HasBonus = false;
    BonusKind = 0;
}

// Each old texture is destroyed just before its replacement is made, and picture 1 is shown again.
// The sprite must already exist, so LoadPictures must have run.
void TEgg::SetLook(const char* folder) {
    for (int i = 1; i <= 11; i++) {
        if (Textures[i]) iTextureDestroy(Textures[i]);
        Textures[i] = iTextureCreate(PicturePath(folder, i).c_str());
    }
    iSpriteTextureSwap(Sprite, Textures[1]);
    Frame = 1;
}

void TEgg::ShowBonusLook() { SetLook(BonusFolder(BonusKind)); }

// The bonus fields are cleared before the look is swapped back to the pictures of Color().
void TEgg::RestoreLook() {
    HasBonus = false;
    BonusKind = 0;
    SetLook(EggColorFolder(Color()));
}

// TurnedBack stays set until the egg's next successful move in Update clears it.
void TEgg::TurnRound() {
    Direction = Opposite(Direction);
    TurnedBack = true;
}
