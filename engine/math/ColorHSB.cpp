/*
 * Converts colours between RGB and hue, saturation and brightness. ColorHSB's two methods wrap the
 * free functions and carry alpha across, which those functions do not handle.
 */
#include "engine/math/ColorHSB.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Vec.h"

namespace eng {

// Keeps the fractional part, so -0.25 becomes 0.75; an infinite or NaN hue becomes 0.
static float WrapHue(float h) {
    if (!std::isfinite(h)) return 0.0f;
    h -= std::floor(h);
    // A tiny negative hue lands on 1.0f after the subtraction.
    return h >= 1.0f ? 0.0f : h;
}

Color HSVToRGB(float h, float s, float v) {
    h = WrapHue(h);
    s = std::isnan(s) ? 0.0f : Clamp01(s);
    v = std::isnan(v) ? 0.0f : std::max(v, 0.0f);
    // Hue 0.5 with s = v = 1 gives h6 = 3, sector 3 and f = 0, so p = 0, q = 1 and the result is
    // cyan (0, 1, 1).
    float h6 = h * 6.0f;
    int sector = std::min(static_cast<int>(h6), 5);
    float f = h6 - static_cast<float>(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

void RGBToHSV(Color c, float& h, float& s, float& v) {
    float maxC = std::max({c.r, c.g, c.b});
    float minC = std::min({c.r, c.g, c.b});
    float delta = maxC - minC;
    v = maxC;
    s = maxC > 0.0f ? delta / maxC : 0.0f;
    // Greys leave here, before the divisions by delta.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths;
    if (maxC == c.r)
        sixths = (c.g - c.b) / delta;  // -1..1 around red
    else if (maxC == c.g)
        sixths = 2.0f + (c.b - c.r) / delta;
    else
        sixths = 4.0f + (c.r - c.g) / delta;
    // Wrapping matters for reds leaning to blue: (1, 0, 0.5) gives sixths = -0.5, and -0.083
    // becomes about 0.917.
    h = WrapHue(sixths / 6.0f);
}

ColorHSB ColorHSB::FromColor(Color c) {
    ColorHSB out;
    RGBToHSV(c, out.h, out.s, out.b);
    out.a = c.a;
    return out;
}

Color ColorHSB::ToColor() const {
    Color c = HSVToRGB(h, s, b);
    c.a = a;
    return c;
}

}  // namespace eng
