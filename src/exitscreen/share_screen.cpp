// The exit screen and its buttons.
#include "exitscreen/share_screen.h"

#include <cmath>

#include "engine/engine.h"
#include "exitscreen/go_to_link.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"

TShareScreen* ShareScreen = nullptr;

namespace {

// Pixels of the 800 x 600 screen, y down, to world units, 25 pixels each.
TVec2 PixelToWorld(long double px, long double py) { return V2(px / 25 - 16, (600 - py) / 25 - 12); }

int CreateScreenSprite(const std::string& picture) {
    const int sprite = iSpriteCreate(SpriteMesh, Camera);
    iSpriteTextureSet(sprite, iTextureCreate(picture.c_str()));
    return sprite;
}

// A picture covering rect; the mesh is 1.6 world units (40 pixels) across at scale 1.
int CreateButtonSprite(const std::string& picture, const TPixelRect& rect) {
    // An empty name gives 0, the value ShowIfMade and HideIfMade skip.
    if (picture.empty()) return 0;
    const int sprite = CreateScreenSprite(picture);
    // The sums run in 64 bits, so X + Width / 2 cannot overflow. For example, X 100 and Width 201
    // give a centre of 200 (integer halving), which PixelToWorld turns into 200 / 25 - 16 = -8.
    const int64_t centreX = int64_t{rect.X} + rect.Width / 2;
    const int64_t centreY = int64_t{rect.Y} + rect.Height / 2;
    iSpriteLocationSet(sprite, PixelToWorld(centreX, centreY));
    // The scale is the width over 40 pixels. A Width of 200 gives 5, so the 1.6-unit mesh spans 8
    // units, which is 200 pixels.
    iSpriteScaleSet(sprite, V2(rect.Width * 0.625L / 25, rect.Height * 0.625L / 25));
    return sprite;
}

void ShowIfMade(int sprite) {
    if (sprite != 0) iSpriteShow(sprite);
}

void HideIfMade(int sprite) {
    if (sprite != 0) iSpriteHide(sprite);
}

}  // namespace

void TButton::Create(const TPixelRect& hoverRect, const TPixelRect& normalRect,
                     const TPixelRect& disabledRect, const std::string& action,
                     const std::string& hoverPicture, const std::string& normalPicture,
                     const std::string& disabledPicture) {
    HoverRect = hoverRect;
    NormalRect = normalRect;
    DisabledRect = disabledRect;
    Action = action;
    HoverPicture = hoverPicture;
    NormalPicture = normalPicture;
    DisabledPicture = disabledPicture;
    HoverSprite = CreateButtonSprite(HoverPicture, HoverRect);
    NormalSprite = CreateButtonSprite(NormalPicture, NormalRect);
    DisabledSprite = CreateButtonSprite(DisabledPicture, DisabledRect);
    Hover = false;
    // Links start working. The exit button starts disabled, and Draw enables it once the countdown
    // is at or below 0.
    Enabled = Action != ExitAction;
}

void TButton::TestHover() {
    double x = 0, y = 0;
    if (!CursorWorldPosition(x, y)) {
        Hover = false;
        return;
    }
    iSpriteLocationSet(CursorSprite, V2(x, y));
    // This is the inverse of PixelToWorld, truncated toward zero. World x -8 gives (8 / 32) * 800
    // = 200 pixels.
    const auto px = static_cast<int64_t>(std::trunc((x + 16) / 32 * 800));
    const auto py = static_cast<int64_t>(std::trunc((12 - y) / 24 * 600));
    Hover = NormalRect.X <= px && px <= int64_t{NormalRect.X} + NormalRect.Width && NormalRect.Y <= py &&
            py <= int64_t{NormalRect.Y} + NormalRect.Height;
}

bool TButton::Activate(long double countdown) {
    // A link never reports the exit, and OpenLink's result is ignored.
    if (Action != ExitAction) {
        OpenLink(Action);
        return false;
    }
    return countdown <= 0;
}

void TButton::Draw() {
    // All three pictures are hidden first, so at most one look shows each frame.
    HideIfMade(HoverSprite);
    HideIfMade(NormalSprite);
    HideIfMade(DisabledSprite);
    if (!Enabled) {
        ShowIfMade(DisabledSprite);  // a link's disabled picture is its normal one
    } else {
        ShowIfMade(Hover || Highlighted ? HoverSprite : NormalSprite);
    }
}

void TShareScreen::LoadConfig() {
    const std::optional<TExitConfig> config = ReadExitConfig();
    // Without a file, Valid is false, so the next Update ends the program.
    if (!config) {
        Valid = false;
        return;
    }
    // Sprites are still made for the buttons read before a fault.
    Valid = config->Valid;
    ButtonCount = config->ButtonCount;
    BackgroundPath = config->BackgroundPath;
    Background = CreateScreenSprite(BackgroundPath);
    iSpriteLocationSet(Background, V2(0, 0));
    // The 1.6-unit mesh scaled by 20 x 15 spans 32 x 24 units, the whole 800 x 600 screen.
    iSpriteScaleSet(Background, V2(20, 15));
    for (const TButtonConfig& read : config->Buttons) {
        TButton button;
        button.Create(read.HoverRect, read.NormalRect, read.DisabledRect, read.Action, read.HoverPicture,
                      read.NormalPicture, read.DisabledPicture);
        Buttons.push_back(button);
    }
    // Without buttons there is no way out but the window's close box: leave as if there were
    // no exit screen.
    if (Buttons.empty()) Valid = false;
    Countdown = config->CountdownStart;
    CountdownSizeGiven = config->CountdownSizeGiven;
    CountdownSize = config->CountdownSize;
    CountdownX = config->CountdownX;
    CountdownY = config->CountdownY;
    CountdownColor = config->CountdownColor;
}

void TShareScreen::Update() {
    if (!Valid) {
        iExit();
        return;
    }
    double x = 0, y = 0;
    const bool inside = CursorWorldPosition(x, y);
    // The highlight is cleared only when the cursor was inside last frame too, so the mouse
    // entering the window keeps it.
    if (inside && CursorKnown && (x != CursorX || y != CursorY)) Highlight(-1);
    CursorKnown = inside;
    CursorX = x;
    CursorY = y;
    for (TButton& button : Buttons) button.TestHover();
}

int TShareScreen::HighlightedButton() const {
    for (size_t i = 0; i < Buttons.size(); i++) {
        if (Buttons[i].Highlighted) return static_cast<int>(i);
    }
    return -1;
}

void TShareScreen::Highlight(int index) {
    for (size_t i = 0; i < Buttons.size(); i++) Buttons[i].Highlighted = static_cast<int>(i) == index;
}

void TShareScreen::UseKeys(const TExitScreenKeys& keys) {
    if (!Valid) return;
    const int count = static_cast<int>(Buttons.size());
    int index = HighlightedButton();
    if (keys.Move != 0) {
        const int step = keys.Move > 0 ? 1 : -1;
        // From nothing highlighted, the first step lands on the first (or the last) button.
        int next = index < 0 ? (step > 0 ? count - 1 : 0) : index;
        for (int tried = 0; tried < count; tried++) {
            next = (next + step + count) % count;
            if (Buttons[next].Enabled) {
                index = next;
                break;
            }
        }
    }
    if (keys.ToExit) {
        for (int i = 0; i < count; i++) {
            // This takes the last enabled exit button. While the exit is disabled, the highlight
            // does not move.
            if (Buttons[i].Action == ExitAction && Buttons[i].Enabled) index = i;
        }
    }
    Highlight(index);
    if (keys.Press && index >= 0 && Buttons[index].Activate(Countdown)) ExitChosen = true;
}

void TShareScreen::Draw() {
    if (!Valid) return;
    // Clicks use this frame's Hover from Update. Every hovered button acts, before the countdown
    // is lowered.
    if (iMouseButtonClick(0)) {
        for (TButton& button : Buttons) {
            if (button.Hover && button.Activate(Countdown)) ExitChosen = true;
        }
    }
    iSpriteShow(Background);
    for (TButton& button : Buttons) button.Draw();
    // A start of 5 needs 385 frames to reach 0 or below.
    if (Countdown > 0) Countdown -= 0.013L;
    // From here on the exit works and no digit is drawn.
    if (Countdown <= 0) {
        for (TButton& button : Buttons) {
            if (button.Action == ExitAction) button.Enabled = true;
        }
        return;
    }
    // Adding 1 before truncating shows 5 at 4.987 and 1 at 0.01, so 0 is never shown.
    const auto shown = static_cast<int64_t>(std::trunc(Countdown + 1));
    // Dividing by 256 gives 255 about 0.996, not 1.
    iPrintColorSet(CountdownColor.Red / 256.0f, CountdownColor.Green / 256.0f, CountdownColor.Blue / 256.0f,
                   1);
    // The digit stands 0.2 (5 pixels) above the point the layout gives.
    iPrint(std::to_string(shown).c_str(), V2(CountdownX * 0.04L - 16, 12.2L - CountdownY * 0.04L),
           V2(CountdownSize * 0.06L, CountdownSize * 0.06L), 2.0f, GameFont);
}

// Reading clears the flag, so one choice is reported once.
bool TShareScreen::TakeExitChosen() {
    const bool chosen = ExitChosen;
    ExitChosen = false;
    return chosen;
}
