/*
 * Pressing starts the handle following the pointer and offers the colour for sale; releasing only
 * stops the handle.
 */
#include "game/customize/ColorPickerButton.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/customize/ColorDragHandle.h"
#include "game/customize/CustomizationHost.h"
#include "game/customize/GarageLink.h"

CARSHOP_COMPONENT(ColorPickerButton) {
    t.Field("draggable", &ColorPickerButton::draggable).Method("OnPress", &ColorPickerButton::OnPress);
}

void ColorPickerButton::OnPress(bool pressed) {
    // Set on release as well, before the early return; otherwise the thumb would go on following
    // the pointer.
    draggable->pressing = pressed;
    if (!pressed) return;
    LinkedCustomization(*this).ColorPicked();
}
