// Where printed texts go: the advance the game's layouts are built on, the head-up display's
// compact digits, centring, and the capitals' band on the print's y.
#include <gtest/gtest.h>

#include "engine/system/text/text_layout.h"

namespace {

// The game font's proportions: cells 80 x 152, advance 64, left pad 8, baseline 118, capitals 80.
TFontMetrics GameFont() {
    // At scale 1 one advance of 64 font pixels is 1.1 world units, so one font pixel is 1.1 / 64
    // world units across.
    TFontMetrics font;
    font.cellWidth = 80;
    font.cellHeight = 152;
    font.advance = 64;
    font.leftPad = 8;
    font.baseline = 118;
    font.capHeight = 80;
    font.worldAdvance = 1.1f;
    // One bit per character code: byte code >> 3, bit code & 7. For example, 'A' (65) is bit 1 of
    // byte 8. Codes '!' to '~' are marked, leaving the space and the control codes without a
    // glyph.
    for (int code = 0x21; code <= 0x7E; ++code)
        font.coverage[code >> 3] |= static_cast<uint8_t>(1u << (code & 7));
    return font;
}

// The left edge of character i's advance box, from its glyph cell.
float BoxLeft(const TFontMetrics& font, const TTextSetting& setting, const TGlyphQuad& quad) {
    // The glyph cell starts leftPad font pixels before the advance box, so adding them back gives
    // the box's edge. At scale 1 that is 8 * 1.1 / 64 = 0.1375 world units.
    return quad.left + font.leftPad * font.worldAdvance * setting.glyphScaleX / font.advance;
}

TEST(TextLayout, AdvanceIsScaleTimesFontAdvancePlusSpacing) {
    const TFontMetrics font = GameFont();
    const struct {
        float scaleX, spacing, advance;
    } cases[] = {{1, 0, 1.1f}, {0.4f, 0.1f, 0.54f}, {2, 1, 3.2f}, {0.3f, 0.1f, 0.43f}};
    for (const auto& entry : cases) {
        const TTextSetting setting = SetPrint(font, -4, 0, entry.scaleX, entry.scaleX, entry.spacing);
        EXPECT_NEAR(setting.advance, entry.advance, 1e-6) << entry.scaleX << " " << entry.spacing;
        const auto quads = LayOutText(font, "ABC", setting);
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_NEAR(BoxLeft(font, setting, quads[0]), -4, 1e-5) << "iPrint starts its first box at x";
        // The third character's cell is two advances to the right of the first.
        EXPECT_NEAR(quads[2].left - quads[0].left, 2 * entry.advance, 1e-5);
    }
}

TEST(TextLayout, CapitalsAreCentredOnY) {
    const TFontMetrics font = GameFont();
    for (float scaleY : {0.5f, 1.0f, 2.0f}) {
        const TTextSetting setting = SetPrint(font, 0, 3, 1, scaleY, 0);
        const TGlyphQuad quad = LayOutText(font, "H", setting).at(0);
        // World units per font pixel vertically. The baseline lies baseline pixels below the
        // cell's top and the capitals rise capHeight pixels above it; their midpoint must land on
        // the print's y of 3.
        const float unitY = font.worldAdvance * scaleY / font.advance;
        const float baseline = quad.top - font.baseline * unitY;
        const float capTop = baseline + font.capHeight * unitY;
        EXPECT_NEAR((baseline + capTop) / 2, 3, 1e-5) << "scale " << scaleY;
        // At scale 1 this is 152 * 1.1 / 64 = 2.6125 world units.
        EXPECT_NEAR(quad.top - quad.bottom, font.cellHeight * unitY, 1e-5) << "cells keep their proportion";
    }
}

TEST(TextLayout, HeadUpDisplayDigitsStayInTheirBoxOnTheSidePanel) {
    const TFontMetrics font = GameFont();
    // The panel's number boxes span about x 12.1 to 15.7; every start of 14.8 - 0.2 n keeps a
    // number of up to six digits inside, ending near 15.
    for (std::string number : {"7", "42", "123", "999999"}) {
        const float n = static_cast<float>(number.size());
        // Mode 3 shrinks the glyphs to 0.42 across and 0.6 up whatever the scale given, so the
        // advance is 1.1 * 0.42 + 0.05 = 0.512.
        const TTextSetting setting = SetCentered(font, number, 14.8f - 0.2f * n, 4, 1, 1, 0.05f, 3);
        EXPECT_NEAR(setting.advance, 1.1f * 0.42f + 0.05f, 1e-6);
        EXPECT_NEAR(setting.glyphScaleX, 0.42f, 1e-6);
        EXPECT_NEAR(setting.glyphScaleY, 0.6f, 1e-6);
        const auto quads = LayOutText(font, number, setting);
        ASSERT_EQ(quads.size(), number.size());
        const float firstBox = BoxLeft(font, setting, quads.front());
        const float lastBoxEnd = BoxLeft(font, setting, quads.back()) + setting.advance;
        // The last box is expected to end 0.056 further right for each extra digit, to within
        // 0.05.
        EXPECT_NEAR(lastBoxEnd, 14.8f + 0.056f * n, 0.05f) << number;
        EXPECT_GT(firstBox, 12.0f) << number;
        EXPECT_LT(lastBoxEnd, 15.7f) << number;
    }
}

TEST(TextLayout, CentredTextIsCentredBothWaysAndOtherModesUseTheScale) {
    const TFontMetrics font = GameFont();
    for (int mode : {0, 1, 7}) {
        // Modes 0, 1 and 7 all keep the scale of 2 given: 2 * 1.1 + 1 = 3.2.
        const TTextSetting setting = SetCentered(font, "PAUSE", 0, 0, 2, 2, 1, mode);
        EXPECT_NEAR(setting.advance, 3.2f, 1e-6);
        const auto quads = LayOutText(font, "PAUSE", setting);
        const float left = BoxLeft(font, setting, quads.front());
        const float right =
            BoxLeft(font, setting, quads.back()) + setting.advance - 1;  // without the spacing
        EXPECT_NEAR(left, -right, 1e-5) << "mode " << mode;
        EXPECT_NEAR(setting.capitalsY, 0, 1e-6);
    }
}

TEST(TextLayout, SpacesAndCharactersWithoutAGlyphOnlyAdvance) {
    TFontMetrics font = GameFont();
    // Clearing B's bit leaves it without a glyph.
    font.coverage['B' >> 3] &= static_cast<uint8_t>(~(1u << ('B' & 7)));
    const TTextSetting setting = SetPrint(font, 0, 0, 1, 1, 0);
    // The literal is split because a hex escape takes every hex digit after it: "\x01C" would be
    // the single code 0x1C. The space, the B without a glyph and code 1 make no quads but still
    // advance.
    const auto quads = LayOutText(font,
                                  "A B\x01"
                                  "C",
                                  setting);
    ASSERT_EQ(quads.size(), 2u);
    // Glyphs lie in a grid 16 cells wide: 'A' (65) is column 1 of row 4.
    EXPECT_EQ(quads[0].column, 'A' % 16);
    EXPECT_EQ(quads[0].row, 'A' / 16);
    EXPECT_NEAR(quads[1].left - quads[0].left, 4 * 1.1f, 1e-5) << "C is the fifth character";
}

}  // namespace
