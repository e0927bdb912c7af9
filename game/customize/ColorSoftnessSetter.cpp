/*
 * Rescales the slider into the setter's softness, so 0.5 becomes 0.875; the value is only stored
 * here, without a call to ApplyColor.
 */
#include "game/customize/ColorSoftnessSetter.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Slider.h"
#include "game/car/TuningColorSetter.h"

CARSHOP_COMPONENT(ColorSoftnessSetter) {
    t.Field("slider", &ColorSoftnessSetter::slider)
        .Field("tcs", &ColorSoftnessSetter::tcs)
        .Method("UpdateValue", &ColorSoftnessSetter::UpdateValue);
}

void ColorSoftnessSetter::UpdateValue() { tcs->softness = slider->value * 0.25f + 0.75f; }
