/*
 * Sets the slider beside it from the current player's saved float each time it is enabled.
 */
#include "game/maps/StoredSlider.h"

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Slider.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"

void StoredSlider::OnEnable() {
    eng::Slider& slider = eng::Need(GetObject().GetComponent<eng::Slider>(), "slider beside the stored slider");
    // Checked before the division below. With offset 10 and scale 40, a stored 30 puts the slider
    // at 0.5.
    if (scale == 0) eng::ThrowMissing("a scale of 0 for " + key);
    slider.SetValueWithoutNotify((Prefs::GetFloat(TheManager::player.currentPlayerName + key) - offset) / scale);
}

CARSHOP_COMPONENT(StoredSlider) {
    t.Field("key", &StoredSlider::key).Field("offset", &StoredSlider::offset).Field("scale", &StoredSlider::scale);
}
