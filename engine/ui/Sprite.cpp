/*
 * Builds the visible part of a sprite as a triangle fan. Amounts are clamped first; a full or
 * unfilled-method sprite gives the whole rectangle and zero gives no vertices. Bars cut the
 * rectangle along one axis, while a radial fill walks the edge of a square around the centre and
 * maps it onto the rectangle.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace eng {

namespace {

// Where a ray from the centre of the square [-1, 1]^2 at `degrees` (0 = +x, counter-clockwise)
// leaves it.
Vec2 SquareEdge(float degrees) {
    float a = degrees * Deg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    // Scales the longer component to 1; for a unit vector it is at least about 0.707, so this
    // never divides by zero. At 45 degrees the result is the corner (1, 1).
    float t = 1 / std::max(std::fabs(d.x), std::fabs(d.y));
    return {d.x * t, d.y * t};
}

}  // namespace

std::vector<FillVertex> Sprite::FillPolygon() const {
    UIRect r = LocalRect();
    auto vertex = [&](Vec2 uv) { return FillVertex{{r.x + uv.x * r.width, r.y + uv.y * r.height}, uv}; };
    float amount = Clamp01(fillAmount);
    std::vector<FillVertex> out;
    if (fillMethod == FillMethod::None || amount >= 1) {
        for (Vec2 uv : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}}) out.push_back(vertex(uv));
        return out;
    }
    if (amount <= 0) return out;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        // An amount of 0.25 covers 0 to 0.25, or 0.75 to 1 from the far side.
        float lo = 0, hi = amount;
        if (fillOrigin == 1) lo = 1 - amount, hi = 1;
        if (fillMethod == FillMethod::Horizontal)
            for (Vec2 uv : {Vec2{lo, 0}, Vec2{lo, 1}, Vec2{hi, 1}, Vec2{hi, 0}}) out.push_back(vertex(uv));
        else
            for (Vec2 uv : {Vec2{0, lo}, Vec2{0, hi}, Vec2{1, hi}, Vec2{1, lo}}) out.push_back(vertex(uv));
        return out;
    }
    // Radial: swept in the unit square, so a quarter of the amount is a quarter of the area.
    static const float originAngle[4] = {270, 0, 90, 180};
    float start = originAngle[std::clamp(fillOrigin, 0, 3)];
    float sign = fillClockwise ? -1.0f : 1.0f;
    float sweep = amount * 360;
    auto toVertex = [&](Vec2 sq) { return vertex({(sq.x + 1) * 0.5f, (sq.y + 1) * 0.5f}); };
    out.push_back(vertex({0.5f, 0.5f}));
    out.push_back(toVertex(SquareEdge(start)));
    // Corners of the square lie at 45, 135, 225, 315 degrees; take those inside the sweep in order.
    std::vector<float> corners;
    for (float c : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Degrees travelled from the start to the corner; adding 720 keeps fmod's input positive.
        // Clockwise from 270, corner 225 gives 45 and corner 135 gives 135, both inside a half
        // sweep of 180.
        float rel = std::fmod(sign * (c - start) + 720.0f, 360.0f);
        // Strict bounds keep a corner at the very end of the sweep from being added twice, since
        // the end point is pushed below.
        if (rel > 0 && rel < sweep) corners.push_back(rel);
    }
    // The loop meets corners by absolute angle, but the fan needs them in sweep order.
    std::sort(corners.begin(), corners.end());
    for (float rel : corners) out.push_back(toVertex(SquareEdge(start + sign * rel)));
    out.push_back(toVertex(SquareEdge(start + sign * sweep)));
    return out;
}

}  // namespace eng

using namespace eng;

CARSHOP_COMPONENT(Sprite) {
    t.Base<Widget>()
        .Field("texture", &Sprite::texture)
        .Field("fillAmount", &Sprite::fillAmount)
        .Field("fillMethod", &Sprite::fillMethod)
        .Field("fillOrigin", &Sprite::fillOrigin)
        .Field("fillClockwise", &Sprite::fillClockwise)
        .Field("sliced", &Sprite::sliced)
        .Field("borderMin", &Sprite::borderMin)
        .Field("borderMax", &Sprite::borderMax)
        .Method("SetFillAmount", &Sprite::SetFillAmount);
}
