/*
 * Copies a slider's value, scaled down, into the paint component's transparency. Nothing is
 * repainted here: the value shows when ApplyColor next runs for windows or vinyl.
 */
#include "game/car/WindowTransparencySetter.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Slider.h"
#include "game/car/TuningColorSetter.h"

CARSHOP_COMPONENT(WindowTransparencySetter) {
    t.Field("slider", &WindowTransparencySetter::slider)
        .Field("tcs", &WindowTransparencySetter::tcs)
        .Method("UpdateTransparencyValue", &WindowTransparencySetter::UpdateTransparencyValue);
}

// A full slider leaves a little light through: about 0.909 opacity.
void WindowTransparencySetter::UpdateTransparencyValue() { tcs->transparency = slider->value / 1.1f; }
