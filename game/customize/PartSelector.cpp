/*
 * Sets the garage's step direction from the arrow's flags and lets SelectorArrow act on it.
 */
#include "game/customize/PartSelector.h"

#include "engine/core/Reflection.h"
#include "game/customize/GarageLink.h"
#include "game/garage/MainGarageManager.h"

CARSHOP_COMPONENT(PartSelector) {
    t.Field("mgm", &PartSelector::mgm)
        .Field("arrayUp", &PartSelector::arrayUp)
        .Field("arrayDown", &PartSelector::arrayDown)
        .Method("OnClick", &PartSelector::OnClick);
}

void PartSelector::OnClick() {
    MainGarageManager& garage = LinkedGarage(mgm, *this);
    // With both flags set, down wins because it is tested last; with neither, the garage keeps its
    // previous direction.
    if (arrayUp) garage.currentDirection = 1;
    if (arrayDown) garage.currentDirection = -1;
    garage.SelectorArrow();
}
