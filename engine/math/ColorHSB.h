#pragma once
#include "engine/math/Color.h"

namespace eng {

// Hue, saturation, brightness and alpha, each 0..1. Hue wraps: 1 is the same red as 0.
struct ColorHSB {
    float h = 0, s = 0, b = 0, a = 1;

    static ColorHSB FromColor(Color c);
    Color ToColor() const;
    constexpr bool operator==(const ColorHSB&) const = default;
};

// Opaque colour from hue (wrapped into [0, 1)), saturation (clamped to 0..1) and value (at least 0).
Color HSVToRGB(float h, float s, float v);
// Hue in [0, 1); a grey reads back with hue and saturation 0. Alpha is ignored.
void RGBToHSV(Color c, float& h, float& s, float& v);

}  // namespace eng
