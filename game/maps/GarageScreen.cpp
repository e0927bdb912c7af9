/*
 * Passes an operation named by a control on to the garage controller, which is looked up when the
 * reference is empty and then kept. An operation the controller does not have raises an error.
 */
#include "game/maps/GarageScreen.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/garage/MainGarageManager.h"

MainGarageManager& GarageScreen::Controller() {
    if (!mgm) mgm = GetWorld().FindComponent<MainGarageManager>(true);
    return *mgm;
}

void GarageScreen::Call(std::string operation) {
    MainGarageManager& garage = Controller();
    if (!eng::CallByName(garage, operation, {}, false)) eng::ThrowMissing("the garage has no operation " + operation);
}

CARSHOP_COMPONENT(GarageScreen) { t.Field("mgm", &GarageScreen::mgm).Method("Call", &GarageScreen::Call); }
