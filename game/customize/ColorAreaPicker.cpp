/*
 * Translates between a colour packed as hue, saturation and brightness in r, g and b, and the
 * thumb and tints of a two-dimensional area. SetColor moves the thumb and repaints, OnColorChange
 * only repaints and so leaves the thumb alone, and MyOnDrag broadcasts the dragged point from the
 * parent.
 */
#include "game/customize/ColorAreaPicker.h"

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/ColorHSB.h"
#include "engine/ui/Widget.h"
#include "game/customize/ColorDragHandle.h"

CARSHOP_COMPONENT(ColorAreaPicker) {
    t.Field("handle", &ColorAreaPicker::handle)
        .Field("hueBackground", &ColorAreaPicker::hueBackground)
        .Field("swatch", &ColorAreaPicker::swatch)
        .Method("SetColor", &ColorAreaPicker::SetColor)
        .Method("OnColorChange", &ColorAreaPicker::OnColorChange)
        .Method("MyOnDrag", &ColorAreaPicker::MyOnDrag);
}

void ColorAreaPicker::SetColor(eng::Color hsb) {
    ColorDragHandle* h = handle ? handle.Get() : GetObject().GetComponent<ColorDragHandle>();
    eng::Need(h, "drag handle on " + GetObject().Path()).SetPoint({hsb.g, hsb.b});
    ShowColor(hsb);
}

void ColorAreaPicker::OnColorChange(eng::Color hsb) { ShowColor(hsb); }

// A point of (0.3, 0.8) goes out as saturation 0.3 and brightness 0.8; z is dropped.
void ColorAreaPicker::MyOnDrag(eng::Vec3 point) {
    eng::Object* parent = GetObject().Parent();
    eng::Need(parent, "parent of " + GetObject().Path() + " to tell the colour")
        .BroadcastMessage("SetSaturationBrightness", eng::Vec2{point.x, point.y});
}

void ColorAreaPicker::ShowColor(eng::Color hsb) {
    eng::Widget* back = hueBackground ? hueBackground.Get() : GetObject().GetComponent<eng::Widget>();
    // Saturation and brightness are held at 1 so that the backdrop changes with the hue alone.
    eng::Need(back, "widget for the hue on " + GetObject().Path()).SetColor(eng::HSVToRGB(hsb.r, 1, 1));
    if (swatch) {
        eng::Color rgb = eng::HSVToRGB(hsb.r, hsb.g, hsb.b);
        swatch->SetColor(rgb);
    }
}
