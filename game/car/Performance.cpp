// The performance and handling model: stock values and upgrade levels become the vehicle
// controller's settings, the showroom bars and the nitro tank.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarTemplates.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"

void TheManager::GetCurrentCarValues(bool getRealCarValues) {
    if (getRealCarValues) currentCarID = Prefs::GetString("CurrentCarID");
    const std::string& c = currentCarID;
    const StockCarProperties& stock = CarTemplates::StockRecord(c);
    currentCarLevel = stock.requiredLevel;
    // A car whose keys are missing (an imported or hand-edited save) gets its stock wheels rather
    // than a rim "" and a tyre "Wheels/Tires//_Tire" that do not exist.
    auto orStock = [](std::string saved, const std::string& fallback) { return saved.empty() ? fallback : saved; };
    currentRimID = orStock(Prefs::GetString(c + "CurrentRimID"), stock.stockRimID);
    currentTireSizeID = orStock(Prefs::GetString(c + "CurrentTireSizeID"), stock.stockTireSizeID);
    currentTireType = orStock(Prefs::GetString(c + "CurrentTireType"), stock.stockTireType);
    currentVinylID = Prefs::GetString(c + "CurrentVinylName");
    currentVinylType = Prefs::GetString(c + "CurrentVinylType");
}

namespace {

// An edited or imported save may hold any number: a level outside 0 to 20 would stop the car
// build at the first table it indexes, so it is read clamped, with one line.
int SavedLevel(const std::string& key) {
    const int level = Prefs::GetInt(key);
    const int clamped = std::clamp(level, 0, 20);
    if (clamped != level)
        eng::Log::Warning("the saved upgrade level " + key + " = " + std::to_string(level) +
                          " is outside 0 to 20: " + std::to_string(clamped) + " is used");
    return clamped;
}

}  // namespace

void TheManager::GetCurrentPerformanceValues() {
    const std::string& c = currentCarID;
    currentEngineLevel = SavedLevel(c + "CurrentEngineLevel");
    currentTurboLevel = SavedLevel(c + "CurrentTurboLevel");
    currentTireLevel = SavedLevel(c + "CurrentTireLevel");
    currentTransmissionLevel = SavedLevel(c + "CurrentTransmissionLevel");
    currentNitroLevel = SavedLevel(c + "CurrentNitroLevel");
    currentSuspensionLevel = SavedLevel(c + "CurrentSuspensionLevel");
}

void TheManager::GetStockPerformanceValues() {
    // Read from the template each time: a live car's record may have been changed by the garage.
    const StockCarProperties& s = CarTemplates::StockRecord(currentCarID);
    engineTorqueToSet = s.stockTorque;
    maxSpeedToSet = s.stockTopSpeed;
    steerHelperToSet = s.stockHandling;
    gearDelayToSet = s.stockGearDelay;
    currentOffroadAbility = s.stockOffroadAbility;
    carType = s.carType;
    fuelType = s.fuelType;
    weight = s.weight;
}

void TheManager::GetPerformanceValues() {
    GetCurrentPerformanceValues();
    // Single precision throughout and in this order, so the bars and the car match the saved
    // levels to the last bit on every platform.
    const float e = static_cast<float>(currentEngineLevel);
    const float t = static_cast<float>(currentTurboLevel);
    const float ti = static_cast<float>(currentTireLevel);
    const float x = static_cast<float>(currentTransmissionLevel);
    const float n = static_cast<float>(currentNitroLevel);
    const float s = static_cast<float>(currentSuspensionLevel);
    engineTorqueToSet += e * 90.0f;
    maxSpeedToSet += e * 3.0f;
    maxSpeedToSet += t * 2.0f;
    gearDelayToSet += x / -30.0f;  // no lower bound: a very quick box may go below zero
    maxSpeedToSet += x;
    transmissionBarMultiplier = x * 0.01f;
    turboToSet = t / 14.0f;
    engineTorqueToSet += t * 40.0f;
    steerHelperToSet += s / 70.0f + ti / 60.0f + x / 60.0f;
    currentOffroadAbility += ti / 15.0f + s / 25.0f + x / 20.0f;
    extraNosToSet = n / 40.0f;
}

void TheManager::SetCarPerformance() {
    GetStockPerformanceValues();
    GetPerformanceValues();
    eng::VehicleController& vc = *vehicleController;
    vc.engineTorque = engineTorqueToSet / 1.4f;
    vc.maxSpeed = maxSpeedToSet / 1.2f;
    vc.steerHelperStrength = eng::Clamp01(steerHelperToSet);
    vc.gearShiftingDelay = gearDelayToSet;
    vc.turboMultiplier = turboToSet;
    vc.brakeTorque = 6000.0f;
    vc.tyreGrip = 0.92f + static_cast<float>(currentTireLevel) / 250.0f;  // street tyres, better by level
    vc.useTurbo = currentTurboLevel > 0;
    vc.useNOS = currentNitroLevel > 0;
    maxNosTank = 100.0f;
    if (currentNitroLevel > 7) maxNosTank = 200.0f;
    if (currentNitroLevel > 14) maxNosTank = 300.0f;
    if (carKeeper->updateEnginePitch) vc.maxEngineSoundPitch = eng::At(carKeeper->enginePitch, currentEngineLevel);
    vc.maxEngineSoundVolume = 1.0f;
    vc.wheelDrive = eng::WheelDrive::AWD;
}

void TheManager::GetNormalizedPerformanceValues(bool /*getRealStockValues*/) {
    GetStockPerformanceValues();
    GetPerformanceValues();
    const float n = static_cast<float>(currentNitroLevel);
    // The acceleration bar follows top speed and nitro, not torque.
    normalizedTorque = (maxSpeedToSet - 150.0f) / 400.0f + n / 50.0f;
    normalizedHandling = steerHelperToSet / 1.5f + transmissionBarMultiplier;
    normalizedOffroad = (currentOffroadAbility - 0.8f) / 6.0f;
}

void TheManager::SetSuspension(float camberValue, float heightValue) {
    eng::VehicleController& vc = *vehicleController;
    // More camber pushes the wheels outwards, the rear ones twice as far.
    const float front = camberValue / 400.0f, rear = camberValue / 200.0f;
    const float x[4] = {-stockFrontPositionX - front, stockFrontPositionX + front, -stockRearPositionX - rear,
                        stockRearPositionX + rear};
    for (int i = 0; i < 4; ++i) {
        eng::WheelCollider& w = CarTemplates::Collider(vc, i);
        w.camber = camberValue;
        eng::Object& o = w.GetObject();
        eng::Vec3 p = o.LocalPosition();
        o.SetLocalPosition({x[i], p.y, p.z});
        w.suspensionDistance = heightValue;
    }
}

void TheManager::RefillNOSTank() { vehicleController->NoS = maxNosTank; }

void TheManager::RepairCarBody() { vehicleController->repairNow = true; }
