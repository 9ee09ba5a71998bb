// The playing field: 800 x 600 pixels, 25 pixels per world unit, x -16..16, y -12..12, y up.
// On the screen it is scaled to fit the window or display, keeping its aspect ratio.
#pragma once

inline constexpr int FieldWidth = 800;
inline constexpr int FieldHeight = 600;
inline constexpr float PixelsPerUnit = 25.0f;

struct TPoint {
    float x, y;
};

// Where the field lies in the renderer's output, in output pixels.
struct TFieldPlacement {
    float left = 0;
    float top = 0;
    float scale = 1;  // output pixels per field pixel

    // The largest field with the field's aspect ratio, centred in an output of width x height.
    static TFieldPlacement Fit(int width, int height);

    float Width() const { return FieldWidth * scale; }
    float Height() const { return FieldHeight * scale; }

    // World units to output pixels (y down).
    TPoint FromWorld(float x, float y) const {
        return {left + (FieldWidth / 2.0f + x * PixelsPerUnit) * scale,
                top + (FieldHeight / 2.0f - y * PixelsPerUnit) * scale};
    }
    float PixelsOf(float worldLength) const { return worldLength * PixelsPerUnit * scale; }

    // An output point as fractions of the field from its top left corner, kept inside 0..1.
    TPoint FractionOf(float x, float y) const;
};

// Particle emitters are placed in the old 3-D scene's units: scene (x, y) is world (x·16/5, y·12/5).
inline TPoint WorldFromScene(float x, float y) { return {x * 16.0f / 5.0f, y * 12.0f / 5.0f}; }
