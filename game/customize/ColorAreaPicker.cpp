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
    if (!h) eng::ThrowMissing(GetObject().Path() + " has no drag handle");
    h->SetPoint({hsb.g, hsb.b});
    ShowColor(hsb);
}

void ColorAreaPicker::OnColorChange(eng::Color hsb) { ShowColor(hsb); }

void ColorAreaPicker::MyOnDrag(eng::Vec3 point) {
    eng::Object* parent = GetObject().Parent();
    if (!parent) eng::ThrowMissing(GetObject().Path() + " has no parent to tell the colour");
    parent->BroadcastMessage("SetSaturationBrightness", eng::Vec2{point.x, point.y});
}

void ColorAreaPicker::ShowColor(eng::Color hsb) {
    eng::Widget* back = hueBackground ? hueBackground.Get() : GetObject().GetComponent<eng::Widget>();
    if (!back) eng::ThrowMissing(GetObject().Path() + " has no widget for the hue");
    back->SetColor(eng::HSVToRGB(hsb.r, 1, 1));
    if (swatch) {
        eng::Color rgb = eng::HSVToRGB(hsb.r, hsb.g, hsb.b);
        swatch->SetColor(rgb);
    }
}
