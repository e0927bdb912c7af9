#include "game/customize/PartSelector.h"

#include "engine/core/Reflection.h"
#include "game/customize/CustomizationHost.h"
#include "game/customize/GarageLink.h"

CARSHOP_COMPONENT(PartSelector) {
    t.Field("arrayUp", &PartSelector::arrayUp)
        .Field("arrayDown", &PartSelector::arrayDown)
        .Method("OnClick", &PartSelector::OnClick);
}

void PartSelector::OnClick() {
    // Down wins when both are set; neither keeps the last direction.
    int direction = 0;
    if (arrayUp) direction = 1;
    if (arrayDown) direction = -1;
    LinkedCustomization(*this).StepSelector(direction);
}
