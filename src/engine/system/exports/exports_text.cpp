// Exported operations: fonts and printed texts.
#include "engine/system/exports/engine_state.h"
#include "engine/system/exports/exports.h"

// A null file name is passed on as an empty one, the second argument is ignored, and CreateFont
// gets the engine's textures.
int iFontCreate(const char* file, int) {
    TEngineState& engine = Engine();
    return engine.text.CreateFont(file ? file : "", engine.textures);
}

void iPrintColorSet(float r, float g, float b, float a) { Engine().text.SetColor(r, g, b, a); }

void iPrint(const char* text, const TVec2* location, const TVec2* scale, float spacing, int font) {
    // A missing text, location or scale makes the call do nothing instead of reading through a
    // null pointer.
    if (!text || !location || !scale) return;
    Engine().text.Print(text, location->x, location->y, scale->x, scale->y, spacing, font);
}

void iPrintCentered(const char* text, const TVec2* location, const TVec2* scale, float spacing, int font,
                    int mode) {
    if (!text || !location || !scale) return;
    Engine().text.PrintCentered(text, location->x, location->y, scale->x, scale->y, spacing, font, mode);
}

// Drops the texts printed so far, the same step iRender takes after each frame.
void iPrintsHide() { Engine().text.ForgetPrinted(); }
