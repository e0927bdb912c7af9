/*
 * Writes the slider's value as a whole percentage with the sign in front, so 0.874 reads "% 87";
 * the text changes only when UpdateLabel is called.
 */
#include "game/customize/SliderPercentage.h"

#include <string>

#include "engine/core/Reflection.h"
#include "engine/math/Rounding.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

CARSHOP_COMPONENT(SliderPercentage) {
    t.Field("label", &SliderPercentage::label)
        .Field("slider", &SliderPercentage::slider)
        .Method("UpdateLabel", &SliderPercentage::UpdateLabel);
}

void SliderPercentage::UpdateLabel() {
    label->SetText("% " + std::to_string(eng::RoundToEvenInt(slider->value * 100)));
}
