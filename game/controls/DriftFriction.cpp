/*
 * Copies the player's drift mode to the vehicle controller before its four wheels refresh their
 * friction.
 */
#include "game/controls/DriftFriction.h"

#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/core/TheManager.h"

void RefreshWheelFriction() {
    eng::VehicleController& vc = *TheManager::rig.vehicleController;
    vc.driftMode = TheManager::player.driftMode;
    for (int i = 0; i < 4; ++i) vc.Wheel(i)->RefreshWheelFriction();
}
