#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace eng {

// A screen-space canvas: the root of a widget tree, laid out at a virtual resolution scaled to
// the window. Its rectangle is centred on the root object; UI coordinates are virtual pixels,
// y up. Several roots draw in order of sortOrder (equal orders in the order they were enabled).
class UIRoot : public Component {
   public:
    Vec2 referenceResolution{1280, 720};
    // 0 scales with the window's width, 1 with its height, between blends the two.
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    // Screen pixels per virtual pixel.
    float Scale() const;
    // The root's rectangle in virtual pixels: the reference resolution widened or heightened to
    // the window's aspect.
    Vec2 VirtualSize() const;
    Vec2 ScreenSize() const;

    // Screen pixels (origin top left, y down) to the root's own space and back.
    Vec2 ScreenToLocal(Vec2 screen) const;
    Vec2 LocalToScreen(Vec2 local) const;
    // Screen pixels to world coordinates on the UI plane and back.
    Vec3 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
