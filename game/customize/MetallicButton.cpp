/*
 * Puts a metal finish on the previewed car through the colour setter, then reports the price
 * multiplier to the open customisation screen.
 */
#include "game/customize/MetallicButton.h"

#include "engine/core/Reflection.h"
#include "engine/math/Rounding.h"
#include "engine/ui/Label.h"
#include "game/car/TuningColorSetter.h"
#include "game/core/TheManager.h"
#include "game/customize/CustomizationHost.h"
#include "game/customize/GarageLink.h"
#include "game/customize/SliderPercentage.h"

CARSHOP_COMPONENT(MetallicButton) {
    t.Field("tcs", &MetallicButton::tcs)
        .Field("metallicColor", &MetallicButton::metallicColor)
        .Field("metallic", &MetallicButton::metallic)
        .Field("priceMultiplier", &MetallicButton::priceMultiplier)
        .Method("OnClick", &MetallicButton::OnClick);
}

void MetallicButton::OnClick() {
    // Looked up first, so that without a screen the click stops before the car's preview changes.
    CustomizationHost& host = LinkedCustomization(*this);
    TuningColorSetter& setter = *tcs;
    // ApplyColor takes no arguments, so colour and metallic must both be in the setter before the
    // call.
    setter.colorToSet = metallicColor;
    setter.metallic = metallic;
    setter.ApplyColor();

    host.MetallicChosen(priceMultiplier);
}
