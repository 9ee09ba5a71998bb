// Where the glyphs of a printed text go, in world units. Pure arithmetic on the font's
// metrics, so that the placement the game relies on can be checked without drawing.
#pragma once

#include <string_view>
#include <vector>

#include "engine/system/formats/font_reader.h"

// How a text is set: glyph scale, the step from one character to the next, and where the
// first character's advance box starts. Capitals are centred vertically on capitalsY.
struct TTextSetting {
    float glyphScaleX = 1, glyphScaleY = 1;
    float advance = 1.1f;  // world units per character: glyphScaleX * font advance + spacing
    float startX = 0;
    float capitalsY = 0;
};

// iPrint: the text starts at x.
TTextSetting SetPrint(const TFontMetrics& font, float x, float y, float scaleX, float scaleY, float spacing);

// iPrintCentered: the characters' boxes, from the first's left edge to the last's right edge
// (trailing spacing left out), are centred on (x, y). Mode 3 sets the compact digits of the
// side panel at scale * (0.42, 0.6); every other mode sets the text at scale.
TTextSetting SetCentered(const TFontMetrics& font, std::string_view text, float x, float y, float scaleX,
                         float scaleY, float spacing, int mode);

// One glyph cell, world units (top > bottom), and its cell in the 16 x 16 atlas.
struct TGlyphQuad {
    float left, top, right, bottom;
    int column, row;
};

// The cells of the covered characters of text; characters without a glyph (and spaces) only
// advance.
std::vector<TGlyphQuad> LayOutText(const TFontMetrics& font, std::string_view text,
                                   const TTextSetting& setting);
