// Fonts and the texts printed in the current frame. Texts are immediate: they are drawn at the
// frame's render and then forgotten, so a text printed every frame never piles up.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system/basics/handle_table.h"
#include "engine/system/formats/font_reader.h"
#include "engine/system/pictures/texture_cache.h"
#include "engine/system/text/text_layout.h"

struct TFont {
    TFontMetrics metrics;
    // The atlas and its halved copies, full size first; empty for a font that could not be
    // read, which prints nothing.
    std::vector<std::shared_ptr<TPicture>> atlases;

    // The copy to draw from when one atlas pixel covers pixelsPerTexel output pixels: the
    // smallest that is not enlarged.
    const std::shared_ptr<TPicture>& AtlasFor(float pixelsPerTexel) const;
};

// The colour of a text's halo: black under a light text, cream under a dark one, whichever
// stands out more from the text's colour (by the luminance contrast of the web's guidelines).
SDL_Color HaloColor(SDL_Color text);

struct TPrintedText {
    std::string text;
    TTextSetting setting;
    int font = 0;
    SDL_Color color{255, 255, 255, 255};
};

class TTextLayer {
public:
    // A font from a game file name; a file that cannot be read is reported once and gives a
    // font that prints nothing.
    int CreateFont(std::string_view name, TTextureCache& textures);
    const TFont* FindFont(int font) const { return fonts.Find(font); }

    void SetColor(float r, float g, float b, float a);
    void Print(std::string_view text, float x, float y, float scaleX, float scaleY, float spacing, int font);
    void PrintCentered(std::string_view text, float x, float y, float scaleX, float scaleY, float spacing,
                       int font, int mode);

    const std::vector<TPrintedText>& Printed() const { return printed; }
    // What has been printed so far goes (iPrintsHide, and after each render).
    void ForgetPrinted() { printed.clear(); }
    // Fonts and texts go: a new engine start begins with an empty scene.
    void Clear();

private:
    THandleTable<TFont> fonts;
    std::vector<TPrintedText> printed;
    SDL_Color color{255, 255, 255, 255};
};
