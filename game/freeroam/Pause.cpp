// The pause menu's operations that the rest of the drive calls: inputs, sounds, units, lights,
// gear shifting and interface size.
#include "engine/core/Reflection.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/freeroam/MenuController.h"

void MenuController::ResetCarInputs() {
    eng::VehicleController& vc = *vehicleController;
    vc.gasInput = 0;
    vc.steerInput = 0;
    vc.handbrakeInput = 0;
    vc.boostInput = 1;
    vc.brakeInput = 0;
    TheManager::SetBrakeMaterial(TheManager::brakeLightsOnDefaultEmmision);
    if (!TheManager::driftExtremeMode) TheManager::driftMode = false;
    vc.driftMode = TheManager::driftMode;
    vc.RefreshWheelFriction();
}

void MenuController::EnableCarSounds(bool enabled) { TheManager::EnableCarSounds(enabled); }

void MenuController::UseKM() {
    mileMultiplier = 1;
    TheManager::mileMultiplier = 1;
    TheManager::currentSpeedUnit = "KPH";
    TheManager::currentDistanceUnit = "KM";
    Prefs::SetString(TheManager::currentPlayerName + "DistanceUnit", "KM");
}

void MenuController::UseMile() {
    mileMultiplier = 0.621371f;
    TheManager::mileMultiplier = 0.621371f;
    TheManager::currentSpeedUnit = "MPH";
    TheManager::currentDistanceUnit = "MI";
    Prefs::SetString(TheManager::currentPlayerName + "DistanceUnit", "Mile");
}

void MenuController::EnableHeadLights() {
    if (eng::Object* lights = TheManager::headLightsParent.Get()) lights->SetActive(true);
    headLightsOn = true;
}

void MenuController::DisableHeadLights() {
    if (eng::Object* lights = TheManager::headLightsParent.Get()) lights->SetActive(false);
    headLightsOn = false;
}

void MenuController::EnableManualShifting() { vehicleController->automaticGear = false; }

void MenuController::EnableAutomaticShifting() { vehicleController->automaticGear = true; }

void MenuController::SetGuiSizes() {}

CARSHOP_COMPONENT(MenuController) {
    t.Field("remainingTireTime", &MenuController::remainingTireTime)
        .Field("remainingDurability", &MenuController::remainingDurability)
        .Field("finished", &MenuController::finished)
        .Field("burnedTires", &MenuController::burnedTires)
        .Field("crashedCar", &MenuController::crashedCar)
        .Method("ResetCarInputs", &MenuController::ResetCarInputs)
        .Method("EnableCarSounds", &MenuController::EnableCarSounds)
        .Method("UseKM", &MenuController::UseKM)
        .Method("UseMile", &MenuController::UseMile)
        .Method("EnableHeadLights", &MenuController::EnableHeadLights)
        .Method("DisableHeadLights", &MenuController::DisableHeadLights)
        .Method("EnableManualShifting", &MenuController::EnableManualShifting)
        .Method("EnableAutomaticShifting", &MenuController::EnableAutomaticShifting)
        .Method("SetGuiSizes", &MenuController::SetGuiSizes);
}
