/*
 * Turns a touch on either finish slider into the same sale offer, once per press.
 */
#include "game/customize/SliderButtons.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/customize/CustomizationHost.h"
#include "game/customize/GarageLink.h"

CARSHOP_COMPONENT(SoftnessSliderButton) { t.Method("OnPress", &SoftnessSliderButton::OnPress); }

CARSHOP_COMPONENT(TransparencySliderButton) { t.Method("OnPress", &TransparencySliderButton::OnPress); }

void SoftnessSliderButton::OnPress(bool pressed) {
    // The release also arrives here and is ignored, so one touch makes one offer.
    if (pressed) LinkedCustomization(*this).FinishTouched();
}

void TransparencySliderButton::OnPress(bool pressed) {
    // FinishTouched takes no argument, so the screen is not told which slider was touched.
    if (pressed) LinkedCustomization(*this).FinishTouched();
}
