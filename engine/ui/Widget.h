#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace eng {

class Object;
class UIRoot;

// An axis-aligned rectangle: x, y is the corner with the smallest coordinates.
struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const UIRect&) const = default;
    static UIRect FromMinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
};

UIRect Intersect(const UIRect& a, const UIRect& b);

// A component beside a widget that narrows where the pointer hits it (say, only where its
// picture is opaque).
class RaycastFilter : public Component {
   public:
    virtual bool IsRaycastLocationValid(Vec2 screenPoint) const = 0;
};

// A rectangle of the UI tree, laid out in its parent's rectangle (virtual pixels, y up).
//
// Anchors are fractions of the parent's rectangle. Where anchorMin equals anchorMax on an axis
// `size` is the size; where they differ the widget stretches between them and `size` is added
// to the stretched extent (0 fills exactly). `position` is the offset of the pivot from the
// anchor point.
//
// The object's transform stays the truth at run time: its local position is the pivot relative
// to the parent's pivot, so tweens, the tween service and game code move widgets by moving the
// object, and world positions are UI coordinates (virtual pixels, the root's centre at its
// origin). The layout keeps `position` and the transform in step both ways: a moved transform
// is taken into `position`; a changed `position` or a resized parent moves the transform. On
// the first layout a non-zero `position` wins, otherwise a non-zero transform position is kept.
// The transform's scale and z rotation turn and scale the drawn quad about the pivot.
class Widget : public Component {
   public:
    Widget() = default;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100, 100};
    Color color = Color::White();
    bool raycastTarget = true;
    // Order among siblings: lower first (drawn below); equal depths keep sibling order.
    int depth = 0;

    void SetAlpha(float a) { color.a = a; }
    void SetColor(Color c) { color = c; }

    // Drawn by the backend (sprites, labels, textures); a plain Widget is only a rectangle.
    virtual bool IsGraphic() const { return false; }

    // The rectangle around the pivot in the object's own space, virtual pixels.
    UIRect LocalRect() const;
    // Corners in screen pixels (origin top left, y down): bottom-left, top-left, top-right,
    // bottom-right of the rectangle, turned and scaled as the object is.
    std::array<Vec2, 4> ScreenQuad() const;
    // The bounding box of ScreenQuad; x, y is the top-left corner.
    UIRect ScreenRect() const;
    Vec2 ScreenCenter() const;
    // A point of the object's own space (as LocalRect, FillPolygon) in screen pixels.
    Vec2 LocalToScreen(Vec2 local) const;
    // Whether a screen point falls inside the rectangle (exact under rotation and scale).
    bool ContainsScreenPoint(Vec2 screen) const;
    UIRoot* Root() const;

    void CopyFrom(const Component& original) override;

    // Layout bookkeeping (UILayout only).
    UIRect rect;
    bool laidOut = false;
    Vec2 writtenLocal{};
};

}  // namespace eng
