/*
 * Shows or hides one object, the set target or else the component's own, through two methods
 * registered by name for buttons and tweens.
 */
#include "game/garage/PanelSwitch.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/garage/GarageUi.h"

CARSHOP_COMPONENT(PanelSwitch) {
    t.Field("target", &PanelSwitch::target).Method("Show", &PanelSwitch::Show).Method("Hide", &PanelSwitch::Hide);
}

eng::Object& PanelSwitch::Target() { return target ? *target : GetObject(); }

void PanelSwitch::Show() { Target().SetActive(true); }
void PanelSwitch::Hide() { Target().SetActive(false); }
