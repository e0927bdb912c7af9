/*
 * Keeps one picker colour in HSB and sends it two ways: onto the materials chosen by paintingType,
 * and to the controls under the parent object. SetHue and SetSaturationBrightness change part of
 * color and then call ApplyColor, which paints and broadcasts "OnColorChange". SetThumpPositions
 * runs the other way, from colorToSet into color, and broadcasts "SetColor" without painting. The
 * materials are shared through TheManager or given in materialToSet, so paintingType and its
 * inputs must be set before ApplyColor runs.
 */
#include "game/car/TuningColorSetter.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "game/core/TheManager.h"

// The picker's colour is reflected as a colour value holding (hue, saturation, brightness, alpha).
template <>
struct eng::ValueCodec<eng::ColorHSB> {
    static FieldType Type() { return {FieldKind::Color}; }
    static Value To(ColorHSB v) { return TuningColorSetter::PackHSB(v); }
    // A value that holds no colour leaves out untouched and reports failure.
    static bool From(const Value& v, ColorHSB& out) {
        if (auto c = v.As<Color>()) {
            out = TuningColorSetter::UnpackHSB(*c);
            return true;
        }
        return false;
    }
};

CARSHOP_COMPONENT(TuningColorSetter) {
    t.Field("colorToSet", &TuningColorSetter::colorToSet)
        .Field("paintingType", &TuningColorSetter::paintingType)
        .Field("materialToSet", &TuningColorSetter::materialToSet)
        .Field("color", &TuningColorSetter::color)
        .Field("transparency", &TuningColorSetter::transparency)
        .Field("softness", &TuningColorSetter::softness)
        .Field("metallic", &TuningColorSetter::metallic)
        .Method("ApplyColor", &TuningColorSetter::ApplyColor)
        .Method("SetHue", &TuningColorSetter::SetHue)
        .Method("SetSaturationBrightness", &TuningColorSetter::SetSaturationBrightness)
        .Method("SetThumpPositions", &TuningColorSetter::SetThumpPositions);
}

namespace {

void SetSurface(eng::Material& m, float softness, float metallic) {
    // The main gloss is kept a little under the reflection gloss: softness 0.97 gives about 0.89
    // here and 0.97 there.
    m.SetFloat("_Glossiness", 0.92f * softness);
    m.SetFloat("_ReflectionGlossiness", softness);
    m.SetFloat("_Metallic", metallic);
}

}  // namespace

void TuningColorSetter::ApplyColor() {
    const eng::Color rgb = color.ToColor();
    auto fullBody = [&](eng::Color c) {
        // Hood, roof and spoiler have materials of their own, so each is painted to match the
        // body; a missing one raises an error after those before it have been painted.
        for (auto* m : {&TheManager::materials.carMainMaterial, &TheManager::materials.hoodMat,
                        &TheManager::materials.roofMat, &TheManager::materials.spoilerMat}) {
            eng::Material& mat = eng::Need(*m, "material for the body paint");
            mat.SetMainColor(c);
            SetSurface(mat, softness, metallic);
        }
    };
    auto single = [&](eng::Color c) {
        eng::Material& mat = eng::Need(materialToSet, "material for " + paintingType);
        mat.SetMainColor(c);
        SetSurface(mat, softness, metallic);
    };
    if (paintingType == "fullBody") {
        fullBody(rgb);
    } else if (paintingType == "singlePart") {
        single(rgb);
    } else if (paintingType == "windows") {
        // The alpha changes after rgb was computed, so the colour is converted again; color keeps
        // this alpha for the broadcast below.
        color.a = transparency;
        const eng::Color tint = color.ToColor();
        eng::Need(TheManager::materials.windowMat, "material for the windows").SetMainColor(tint);
        eng::Need(TheManager::materials.sideBackWindowMat, "material for the windows").SetMainColor(tint);
    } else if (paintingType == "vinyl") {
        color.a = transparency;
        const eng::Color tint = color.ToColor();
        for (auto* m :
             {&TheManager::materials.carMainMaterial, &TheManager::materials.hoodMat, &TheManager::materials.roofMat})
            eng::Need(*m, "material for the vinyl").SetColor("_OverlayColor", tint);
    } else if (paintingType == "metallicFull") {
        // The metal colour is used exactly as given, with no trip through HSB.
        fullBody(colorToSet);
    } else if (paintingType == "metallicSingle") {
        single(colorToSet);
    } else if (paintingType == "carLed") {
        eng::Need(materialToSet, "material for the LEDs").SetMainColor(rgb);
    }
    // Every type, known or not, lets the colour controls follow.
    SendToParent("OnColorChange");
}

void TuningColorSetter::SetHue(float hue) {
    color.h = hue;
    ApplyColor();
}

void TuningColorSetter::SetSaturationBrightness(eng::Vec2 sb) {
    color.s = sb.x;
    color.b = sb.y;
    ApplyColor();
}

void TuningColorSetter::SetThumpPositions() {
    color = eng::ColorHSB::FromColor(colorToSet);
    SendToParent("SetColor");
}

// Starting at the parent lets controls beside this object hear the message; without a parent an
// error is raised.
void TuningColorSetter::SendToParent(const std::string& message) {
    eng::Object* parent = GetObject().Parent();
    eng::Need(parent, "parent of " + GetObject().Path() + " to tell the colour")
        .BroadcastMessage(message, PackHSB(color));
}
