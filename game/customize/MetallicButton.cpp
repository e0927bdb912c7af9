/*
 * Applies one metal finish to the car and then brings the garage panel in line with it. OnClick
 * first fills the colour setter and applies it, then shows the softness controls and install
 * button, and last works out and displays the price.
 */
#include "game/customize/MetallicButton.h"

#include "engine/core/Reflection.h"
#include "engine/math/Rounding.h"
#include "engine/ui/Label.h"
#include "game/car/TuningColorSetter.h"
#include "game/core/TheManager.h"
#include "game/customize/GarageLink.h"
#include "game/customize/SliderPercentage.h"
#include "game/garage/MainGarageManager.h"

CARSHOP_COMPONENT(MetallicButton) {
    t.Field("tcs", &MetallicButton::tcs)
        .Field("metallicColor", &MetallicButton::metallicColor)
        .Field("metallic", &MetallicButton::metallic)
        .Field("priceMultiplier", &MetallicButton::priceMultiplier)
        .Field("mgm", &MetallicButton::mgm)
        .Method("OnClick", &MetallicButton::OnClick);
}

void MetallicButton::OnClick() {
    MainGarageManager& garage = LinkedGarage(mgm, *this);
    TuningColorSetter& setter = *tcs;
    // Colour and metallic go in before ApplyColor, which takes no arguments.
    setter.colorToSet = metallicColor;
    setter.metallic = metallic;
    setter.ApplyColor();

    garage.softnessSlider->SetActive(true);
    garage.softnessPercentage->UpdateLabel();
    garage.installButton->SetActive(true);
    garage.paintedSprite->SetActive(false);

    // A base price of 500 with multiplier 3 sends 1500 through paintPrice; the label is then
    // written from the stored result, so both agree.
    garage.currentCustomizationPrice = TheManager::paintPrice(garage.currentMetalPrice * priceMultiplier);
    garage.customizationCostLabel->SetText(eng::FormatN0(garage.currentCustomizationPrice));
    garage.customizationCostParent->SetActive(true);
}
