/*
 * Converts between window pixels, the root's virtual pixels and world points. The conversions
 * derive from ScreenSize and Scale at each call, so a resized window takes effect without a
 * refresh. Enabling the component adds it to the world's UI system and disabling removes it.
 */
#include "engine/ui/UIRoot.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace eng {

Vec2 UIRoot::ScreenSize() const {
    if (OwnerObject())
        if (auto* ui = GetWorld().GetSystem<UISystem>()) return ui->ScreenSize();
    return {UISystem::DefaultScreenWidth, UISystem::DefaultScreenHeight};
}

// A window of 2560 by 720 against 1280 by 720 has logs 1 and 0; at match 0.5 the scale is 2^0.5,
// about 1.41. An empty window gives 1, keeping zero out of the logarithm.
float UIRoot::Scale() const {
    Vec2 screen = ScreenSize();
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1;
    if (screen.x <= 0 || screen.y <= 0) return 1;
    // Blend in log space so that a 2x wider and 2x lower window meet at 1, not at 1.25.
    float lw = std::log2(screen.x / rw), lh = std::log2(screen.y / rh);
    return std::exp2(Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

Vec2 UIRoot::VirtualSize() const {
    Vec2 screen = ScreenSize();
    float s = Scale();
    return {screen.x / s, screen.y / s};
}

// Shifts the origin to the centre and flips y: at scale 1 in a 1280 by 720 window, screen (0, 0)
// becomes (-640, 360).
Vec2 UIRoot::ScreenToLocal(Vec2 screen) const {
    Vec2 v = VirtualSize();
    float s = Scale();
    return {screen.x / s - v.x * 0.5f, v.y * 0.5f - screen.y / s};
}

Vec2 UIRoot::LocalToScreen(Vec2 local) const {
    Vec2 v = VirtualSize();
    float s = Scale();
    return {(local.x + v.x * 0.5f) * s, (v.y * 0.5f - local.y) * s};
}

Vec3 UIRoot::ScreenToWorld(Vec2 screen) const {
    Vec2 l = ScreenToLocal(screen);
    return GetObject().TransformPoint({l.x, l.y, 0});
}

Vec2 UIRoot::WorldToScreen(Vec3 world) const {
    // Depth is dropped here, so points off the UI plane project straight along the root's z axis.
    Vec3 l = GetObject().InverseTransformPoint(world);
    return LocalToScreen({l.x, l.y});
}

void UIRoot::OnEnable() { UISystem::Ensure(GetWorld()).AddRoot(this); }
void UIRoot::OnDisable() {
    if (auto* ui = GetWorld().GetSystem<UISystem>()) ui->RemoveRoot(this);
}

}  // namespace eng

using namespace eng;

CARSHOP_COMPONENT(UIRoot) {
    t.Field("referenceResolution", &UIRoot::referenceResolution)
        .Field("matchWidthOrHeight", &UIRoot::matchWidthOrHeight)
        .Field("sortOrder", &UIRoot::sortOrder);
}
