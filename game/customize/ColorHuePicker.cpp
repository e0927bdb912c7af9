/*
 * Places the hue strip's thumb from a packed colour and broadcasts the thumb's x from the parent
 * as the new hue.
 */
#include "game/customize/ColorHuePicker.h"

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/customize/ColorDragHandle.h"

CARSHOP_COMPONENT(ColorHuePicker) {
    t.Field("handle", &ColorHuePicker::handle)
        .Method("SetColor", &ColorHuePicker::SetColor)
        .Method("MyOnDrag", &ColorHuePicker::MyOnDrag);
}

void ColorHuePicker::SetColor(eng::Color hsb) {
    ColorDragHandle* h = handle ? handle.Get() : GetObject().GetComponent<ColorDragHandle>();
    // Only the hue in r matters here; a handle set to horizontalOnly replaces the 0 with its fixed
    // 0.5.
    eng::Need(h, "drag handle on " + GetObject().Path()).SetPoint({hsb.r, 0});
}

void ColorHuePicker::MyOnDrag(eng::Vec3 point) {
    eng::Object* parent = GetObject().Parent();
    eng::Need(parent, "parent of " + GetObject().Path() + " to tell the hue").BroadcastMessage("SetHue", point.x);
}
