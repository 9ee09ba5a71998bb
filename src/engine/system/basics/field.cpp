// Letterboxing the field and mapping the pointer onto it.
#include "engine/system/basics/field.h"

#include <algorithm>
#include <cmath>

TFieldPlacement TFieldPlacement::Fit(int width, int height) {
    TFieldPlacement placement;
    if (width <= 0 || height <= 0) return placement;
    placement.scale =
        std::min(static_cast<float>(width) / FieldWidth, static_cast<float>(height) / FieldHeight);
    // Whole-pixel bars, so that a picture drawn 1:1 lands on whole pixels and stays crisp.
    placement.left = std::floor((width - placement.Width()) / 2.0f);
    placement.top = std::floor((height - placement.Height()) / 2.0f);
    return placement;
}

TPoint TFieldPlacement::FractionOf(float x, float y) const {
    return {std::clamp((x - left) / Width(), 0.0f, 1.0f), std::clamp((y - top) / Height(), 0.0f, 1.0f)};
}
