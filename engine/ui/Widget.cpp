/*
 * Turns a widget's laid-out rectangle into screen geometry, and screen points back into hit tests.
 * The corner, centre and point queries go from the object's own space through its transform to
 * world space, then through the UIRoot to pixels; the hit test runs that path backwards. Without a
 * root the queries give zeros and the hit test fails.
 */
#include "engine/ui/Widget.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRoot.h"

namespace eng {

UIRect Intersect(const UIRect& a, const UIRect& b) {
    Vec2 lo{std::max(a.x, b.x), std::max(a.y, b.y)};
    Vec2 hi{std::min(a.x + a.width, b.x + b.width), std::min(a.y + a.height, b.y + b.height)};
    // Rectangles that don't overlap get hi raised to lo, so the size is zero and never negative: x
    // spans 0..10 and 20..30 give lo 20, hi 10, and a width of 0 at x 20.
    return UIRect::FromMinMax(lo, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
}

UIRect Widget::LocalRect() const {
    UIRect r = rect;
    // The layout works on a copy, since this method is const; a widget without an owner returns
    // its stored rectangle.
    if (OwnerObject()) UILayout::LayoutChain(GetObject(), &r);
    return r;
}

std::array<Vec2, 4> Widget::ScreenQuad() const {
    std::array<Vec2, 4> q{};
    UIRoot* root = Root();
    if (!root) return q;
    UIRect r = LocalRect();
    const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) q[i] = root->WorldToScreen(GetObject().TransformPoint({corners[i].x, corners[i].y, 0}));
    return q;
}

UIRect Widget::ScreenRect() const {
    auto q = ScreenQuad();
    Vec2 lo = q[0], hi = q[0];
    // Under rotation or a negative scale any corner can be the extreme one, so all four are
    // compared.
    for (auto& p : q) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return UIRect::FromMinMax(lo, hi);
}

Vec2 Widget::ScreenCenter() const {
    UIRoot* root = Root();
    if (!root) return {};
    Vec2 c = LocalRect().Center();
    return root->WorldToScreen(GetObject().TransformPoint({c.x, c.y, 0}));
}

Vec2 Widget::LocalToScreen(Vec2 local) const {
    UIRoot* root = Root();
    return root ? root->WorldToScreen(GetObject().TransformPoint({local.x, local.y, 0})) : Vec2{};
}

bool Widget::ContainsScreenPoint(Vec2 screen) const {
    UIRoot* root = Root();
    if (!root) return false;
    UIRect r = LocalRect();
    // Testing in the object's own space lets a turned widget be hit only inside its real outline,
    // not in its bounding box.
    Vec3 local = GetObject().InverseTransformPoint(root->ScreenToWorld(screen));
    return r.Contains({local.x, local.y});
}

UIRoot* Widget::Root() const { return OwnerObject() ? UILayout::RootOf(GetObject()) : nullptr; }

void Widget::CopyFrom(const Component& original) {
    // A copy keeps the original's sync state, so a copy placed elsewhere keeps its new place.
    if (auto w = dynamic_cast<const Widget*>(&original)) {
        laidOut = w->laidOut;
        writtenLocal = w->writtenLocal;
        rect = w->rect;
    }
}

}  // namespace eng

using namespace eng;

CARSHOP_COMPONENT(Widget) {
    t.Field("anchorMin", &Widget::anchorMin)
        .Field("anchorMax", &Widget::anchorMax)
        .Field("pivot", &Widget::pivot)
        .Field("position", &Widget::position)
        .Field("size", &Widget::size)
        .Field("color", &Widget::color)
        .Field("raycastTarget", &Widget::raycastTarget)
        .Field("depth", &Widget::depth)
        .Method("SetAlpha", &Widget::SetAlpha)
        .Method("SetWidgetColor", &Widget::SetColor);
}
