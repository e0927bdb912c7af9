/*
 * Makes a press on either slider show the install button and cost in place of the painted sprite,
 * through one shared helper.
 */
#include "game/customize/SliderButtons.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/customize/GarageLink.h"
#include "game/garage/MainGarageManager.h"

CARSHOP_COMPONENT(SoftnessSliderButton) {
    t.Field("mgm", &SoftnessSliderButton::mgm).Method("OnPress", &SoftnessSliderButton::OnPress);
}

CARSHOP_COMPONENT(TransparencySliderButton) {
    t.Field("mgm", &TransparencySliderButton::mgm).Method("OnPress", &TransparencySliderButton::OnPress);
}

namespace {
// Neither reads the slider nor sets a price: the cost panel appears with whatever it already
// holds.
void OfferChange(MainGarageManager& garage) {
    garage.paintedSprite->SetActive(false);
    garage.installButton->SetActive(true);
    garage.customizationCostParent->SetActive(true);
}
}  // namespace

void SoftnessSliderButton::OnPress(bool pressed) {
    // A release does nothing, and the garage is looked up only on a press.
    if (pressed) OfferChange(LinkedGarage(mgm, *this));
}

void TransparencySliderButton::OnPress(bool pressed) {
    if (pressed) OfferChange(LinkedGarage(mgm, *this));
}
