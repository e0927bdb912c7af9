/*
 * Passes press and release to the drag handle, and on a press also switches the garage panel to
 * its install button and cost.
 */
#include "game/customize/ColorPickerButton.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/customize/ColorDragHandle.h"
#include "game/customize/GarageLink.h"
#include "game/garage/MainGarageManager.h"

CARSHOP_COMPONENT(ColorPickerButton) {
    t.Field("mgm", &ColorPickerButton::mgm)
        .Field("draggable", &ColorPickerButton::draggable)
        .Method("OnPress", &ColorPickerButton::OnPress);
}

void ColorPickerButton::OnPress(bool pressed) {
    // Set before the early return, since a release must reach the handle or it would keep
    // following the pointer.
    draggable->pressing = pressed;
    if (!pressed) return;
    MainGarageManager& garage = LinkedGarage(mgm, *this);
    garage.installButton->SetActive(true);
    garage.installedSprite->SetActive(false);
    garage.customizationCostParent->SetActive(true);
}
