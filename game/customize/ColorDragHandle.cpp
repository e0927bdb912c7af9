/*
 * Turns the pointer into a clamped point on the area once per frame while pressing is set. Update
 * takes the point from PointerPoint, passes it through SetPoint to move the thumb, and sends it on
 * only if it differs from the last one sent.
 */
#include "game/customize/ColorDragHandle.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"

CARSHOP_COMPONENT(ColorDragHandle) {
    t.Field("pressing", &ColorDragHandle::pressing)
        .Field("horizontalOnly", &ColorDragHandle::horizontalOnly)
        .Field("thumb", &ColorDragHandle::thumb)
        .Field("receiver", &ColorDragHandle::receiver)
        .Method("SetPoint", &ColorDragHandle::SetPoint);
}

namespace {
eng::Widget& AreaOf(const eng::Component& c) {
    return eng::Need(c.GetObject().GetComponent<eng::Widget>(), "widget to drag on at " + c.GetObject().Path());
}
}  // namespace

void ColorDragHandle::SetPoint(eng::Vec2 p) {
    point = {std::clamp(p.x, 0.0f, 1.0f), horizontalOnly ? 0.5f : std::clamp(p.y, 0.0f, 1.0f)};
    if (!thumb) return;  // an area without a thumb still reports
    const eng::Vec2 size = AreaOf(*this).size;
    // Positions are offsets from the area's middle: on a width of 200, x 0.75 lands 50 to the
    // right.
    thumb->position = {(point.x - 0.5f) * size.x, (point.y - 0.5f) * size.y};
    thumb->GetObject().SetLocalPosition({thumb->position.x, thumb->position.y, 0});
}

eng::Vec2 ColorDragHandle::PointerPoint() const {
    const eng::UIRect r = AreaOf(*this).ScreenRect();
    const eng::Vec2 pointer = eng::UISystem::Ensure(GetWorld()).LastPointerScreen();
    // An area without width or height yields the middle instead of dividing by zero.
    const float x = r.width > 0 ? (pointer.x - r.x) / r.width : 0.5f;
    const float y = r.height > 0 ? 1 - (pointer.y - r.y) / r.height : 0.5f;  // screen y runs down
    return {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
}

void ColorDragHandle::Update() {
    if (!pressing) {
        // No clamped point can equal (-1, -1), so each new press reports its first point even
        // where the last drag ended.
        lastSent = {-1, -1};
        return;
    }
    SetPoint(PointerPoint());
    // A finger held still does not re-paint the car every frame.
    if (point.x == lastSent.x && point.y == lastSent.y) return;
    lastSent = point;
    eng::Object& to = receiver ? *receiver : GetObject();
    to.SendMessage("MyOnDrag", eng::Vec3{point.x, point.y, 0});
}
