#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/ColorHSB.h"
#include "engine/math/Vec.h"

namespace eng {
class Material;
}

// The garage's live paint preview: applies the picker's colour (or an exact metal colour) to the
// shared car materials by painting type. The colour travels to the picker's controls in the
// messages "OnColorChange" and "SetColor" as a colour value holding (hue, saturation,
// brightness, alpha).
class TuningColorSetter : public eng::Component {
   public:
    eng::Color colorToSet{1, 1, 1, 1};
    std::string paintingType;
    std::shared_ptr<eng::Material> materialToSet;
    eng::ColorHSB color{0, 0, 1, 1};
    float transparency = 1;
    float softness = 0.97f;
    float metallic = 0;

    void ApplyColor();
    void SetHue(float hue);
    void SetSaturationBrightness(eng::Vec2 sb);
    void SetThumpPositions();

    static eng::Color PackHSB(eng::ColorHSB c) { return {c.h, c.s, c.b, c.a}; }
    static eng::ColorHSB UnpackHSB(eng::Color c) { return {c.r, c.g, c.b, c.a}; }

   private:
    void SendToParent(const std::string& message);
};
