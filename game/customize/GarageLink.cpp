/*
 * Finds a control's garage controller on first use and stores it in the caller's reference, so
 * later calls skip the world search.
 */
#include "game/customize/GarageLink.h"

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/garage/MainGarageManager.h"

MainGarageManager& LinkedGarage(eng::Ref<MainGarageManager>& mgm, const eng::Component& control) {
    if (!mgm) mgm = control.GetWorld().FindComponent<MainGarageManager>();
    return eng::Need(mgm.Get(), "garage controller for " + control.GetObject().Path());
}
