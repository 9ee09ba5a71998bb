// The font's pixels scale so that one advance is the font's world advance times the glyph scale.
#include "engine/system/text/text_layout.h"

namespace {
constexpr float CompactWidth = 0.42f;
constexpr float CompactHeight = 0.6f;
constexpr int CompactDigitsMode = 3;
}  // namespace

TTextSetting SetPrint(const TFontMetrics& font, float x, float y, float scaleX, float scaleY, float spacing) {
    TTextSetting setting;
    setting.glyphScaleX = scaleX;
    setting.glyphScaleY = scaleY;
    // For example scaleX 2, worldAdvance 0.5 and spacing 0.1 give an advance of 1.1 world units.
    setting.advance = scaleX * font.worldAdvance + spacing;
    setting.startX = x;
    setting.capitalsY = y;
    return setting;
}

TTextSetting SetCentered(const TFontMetrics& font, std::string_view text, float x, float y, float scaleX,
                         float scaleY, float spacing, int mode) {
    // Both scales shrink before SetPrint, so the advance shrinks with scaleX too: scaleX 1 gives
    // glyphs and advance at 0.42.
    if (mode == CompactDigitsMode) {
        scaleX *= CompactWidth;
        scaleY *= CompactHeight;
    }
    TTextSetting setting = SetPrint(font, x, y, scaleX, scaleY, spacing);
    // Counts bytes: three characters at advance 1.1 with spacing 0.1 are 3.2 wide, so the text
    // starts 1.6 left of x.
    const float width = text.empty() ? 0 : text.size() * setting.advance - spacing;
    setting.startX = x - width / 2;
    return setting;
}

std::vector<TGlyphQuad> LayOutText(const TFontMetrics& font, std::string_view text,
                                   const TTextSetting& setting) {
    std::vector<TGlyphQuad> quads;
    // World units per atlas pixel, across and up.
    const float unitX = font.worldAdvance * setting.glyphScaleX / font.advance;
    const float unitY = font.worldAdvance * setting.glyphScaleY / font.advance;
    const float capitalsMiddle = font.baseline - font.capHeight / 2.0f;  // pixels below the cell's top
    // Upward is positive: the cell's top sits capitalsMiddle atlas pixels above capitalsY, which
    // puts the capitals' middle on capitalsY.
    const float top = setting.capitalsY + capitalsMiddle * unitY;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<uint8_t>(text[i]);
        // A skipped character still keeps its index i, so the characters after it keep their
        // places.
        if (code == ' ' || !font.Covers(code)) continue;
        // leftPad moves the cell left so that its advance box, not the cell's edge, starts at
        // startX + i * advance.
        const float left = setting.startX + i * setting.advance - font.leftPad * unitX;
        quads.push_back(
            {left, top, left + font.cellWidth * unitX, top - font.cellHeight * unitY, code % 16, code / 16});
    }
    return quads;
}
