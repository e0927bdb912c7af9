// The performance and handling model: stock values and upgrade levels become the vehicle
// controller's settings, the showroom bars and the nitro tank.
#include "game/car/CarPerformance.h"

#include <algorithm>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarTemplates.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"

// An edited or imported save may name a car this build does not have. Every scene that builds
// the car, and the loader that mirrors it, comes through here: the car is mended once, as the
// garage does, instead of each scene failing on it.
void CarPerformance::KeepCurrentCarKnown() {
    const std::string saved = Prefs::GetString("CurrentCarID");
    if (saved.empty() || CarTemplates::Known(saved)) return;
    const std::string pick = CarTemplates::FallbackCar(saved);
    eng::Log::Warning("the saved current car \"" + saved + "\" is not a car of this game: \"" + pick +
                      "\" is current instead");
    Prefs::SetInt(pick, 1);
    Prefs::SetString("CurrentCarID", pick);
}

void CarPerformance::GetCurrentCarValues(bool getRealCarValues) {
    if (getRealCarValues) {
        KeepCurrentCarKnown();
        TheManager::car.currentCarID = Prefs::GetString("CurrentCarID");
    }
    const std::string& c = TheManager::car.currentCarID;
    const StockCarProperties& stock = CarTemplates::StockRecord(c);
    TheManager::car.currentCarLevel = stock.requiredLevel;
    // A car whose keys are missing (an imported or hand-edited save) gets its stock wheels rather
    // than a rim "" and a tyre "Wheels/Tires//_Tire" that do not exist.
    auto orStock = [](std::string saved, const std::string& fallback) { return saved.empty() ? fallback : saved; };
    TheManager::car.currentRimID = orStock(Prefs::GetString(c + "CurrentRimID"), stock.stockRimID);
    TheManager::car.currentTireSizeID = orStock(Prefs::GetString(c + "CurrentTireSizeID"), stock.stockTireSizeID);
    TheManager::car.currentTireType = orStock(Prefs::GetString(c + "CurrentTireType"), stock.stockTireType);
    TheManager::car.currentVinylID = Prefs::GetString(c + "CurrentVinylName");
    TheManager::car.currentVinylType = Prefs::GetString(c + "CurrentVinylType");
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

void CarPerformance::GetCurrentPerformanceValues() {
    const std::string& c = TheManager::car.currentCarID;
    TheManager::car.currentEngineLevel = SavedLevel(c + "CurrentEngineLevel");
    TheManager::car.currentTurboLevel = SavedLevel(c + "CurrentTurboLevel");
    TheManager::car.currentTireLevel = SavedLevel(c + "CurrentTireLevel");
    TheManager::car.currentTransmissionLevel = SavedLevel(c + "CurrentTransmissionLevel");
    TheManager::car.currentNitroLevel = SavedLevel(c + "CurrentNitroLevel");
    TheManager::car.currentSuspensionLevel = SavedLevel(c + "CurrentSuspensionLevel");
}

void CarPerformance::GetStockPerformanceValues() {
    // Read from the template each time: a live car's record may have been changed by the garage.
    const StockCarProperties& s = CarTemplates::StockRecord(TheManager::car.currentCarID);
    TheManager::performance.engineTorqueToSet = s.stockTorque;
    TheManager::performance.maxSpeedToSet = s.stockTopSpeed;
    TheManager::performance.steerHelperToSet = s.stockHandling;
    TheManager::performance.gearDelayToSet = s.stockGearDelay;
    TheManager::performance.currentOffroadAbility = s.stockOffroadAbility;
    TheManager::car.carType = s.carType;
    TheManager::car.fuelType = s.fuelType;
    TheManager::car.weight = s.weight;
}

void CarPerformance::GetPerformanceValues() {
    GetCurrentPerformanceValues();
    // Single precision throughout and in this order, so the bars and the car match the saved
    // levels to the last bit on every platform.
    const float e = static_cast<float>(TheManager::car.currentEngineLevel);
    const float t = static_cast<float>(TheManager::car.currentTurboLevel);
    const float ti = static_cast<float>(TheManager::car.currentTireLevel);
    const float x = static_cast<float>(TheManager::car.currentTransmissionLevel);
    const float n = static_cast<float>(TheManager::car.currentNitroLevel);
    const float s = static_cast<float>(TheManager::car.currentSuspensionLevel);
    TheManager::performance.engineTorqueToSet += e * 90.0f;
    TheManager::performance.maxSpeedToSet += e * 3.0f;
    TheManager::performance.maxSpeedToSet += t * 2.0f;
    TheManager::performance.gearDelayToSet += x / -30.0f;  // no lower bound: a very quick box may go below zero
    TheManager::performance.maxSpeedToSet += x;
    TheManager::performance.transmissionBarMultiplier = x * 0.01f;
    TheManager::performance.turboToSet = t / 14.0f;
    TheManager::performance.engineTorqueToSet += t * 40.0f;
    TheManager::performance.steerHelperToSet += s / 70.0f + ti / 60.0f + x / 60.0f;
    TheManager::performance.currentOffroadAbility += ti / 15.0f + s / 25.0f + x / 20.0f;
    TheManager::performance.extraNosToSet = n / 40.0f;
}

void CarPerformance::SetCarPerformance() {
    GetStockPerformanceValues();
    GetPerformanceValues();
    eng::VehicleController& vc = *TheManager::rig.vehicleController;
    vc.engineTorque = TheManager::performance.engineTorqueToSet / 1.4f;
    vc.maxSpeed = TheManager::performance.maxSpeedToSet / 1.2f;
    vc.steerHelperStrength = eng::Clamp01(TheManager::performance.steerHelperToSet);
    vc.gearShiftingDelay = TheManager::performance.gearDelayToSet;
    vc.turboMultiplier = TheManager::performance.turboToSet;
    vc.brakeTorque = 6000.0f;
    vc.tyreGrip =
        0.92f + static_cast<float>(TheManager::car.currentTireLevel) / 250.0f;  // street tyres, better by level
    vc.useTurbo = TheManager::car.currentTurboLevel > 0;
    vc.useNOS = TheManager::car.currentNitroLevel > 0;
    TheManager::performance.maxNosTank = 100.0f;
    if (TheManager::car.currentNitroLevel > 7) TheManager::performance.maxNosTank = 200.0f;
    if (TheManager::car.currentNitroLevel > 14) TheManager::performance.maxNosTank = 300.0f;
    if (TheManager::rig.carKeeper->updateEnginePitch)
        vc.maxEngineSoundPitch = eng::At(TheManager::rig.carKeeper->enginePitch, TheManager::car.currentEngineLevel);
    vc.maxEngineSoundVolume = 1.0f;
    vc.wheelDrive = eng::WheelDrive::AWD;
}

void CarPerformance::GetNormalizedPerformanceValues(bool /*getRealStockValues*/) {
    GetStockPerformanceValues();
    GetPerformanceValues();
    const float n = static_cast<float>(TheManager::car.currentNitroLevel);
    // The acceleration bar follows top speed and nitro, not torque.
    TheManager::performance.normalizedTorque = (TheManager::performance.maxSpeedToSet - 150.0f) / 400.0f + n / 50.0f;
    TheManager::performance.normalizedHandling =
        TheManager::performance.steerHelperToSet / 1.5f + TheManager::performance.transmissionBarMultiplier;
    TheManager::performance.normalizedOffroad = (TheManager::performance.currentOffroadAbility - 0.8f) / 6.0f;
}

void CarPerformance::SetSuspension(float camberValue, float heightValue) {
    eng::VehicleController& vc = *TheManager::rig.vehicleController;
    // More camber pushes the wheels outwards, the rear ones twice as far.
    const float front = camberValue / 400.0f, rear = camberValue / 200.0f;
    const float x[4] = {
        -TheManager::performance.stockFrontPositionX - front, TheManager::performance.stockFrontPositionX + front,
        -TheManager::performance.stockRearPositionX - rear, TheManager::performance.stockRearPositionX + rear};
    for (int i = 0; i < 4; ++i) {
        eng::WheelCollider& w = CarTemplates::Collider(vc, i);
        w.camber = camberValue;
        eng::Object& o = w.GetObject();
        eng::Vec3 p = o.LocalPosition();
        o.SetLocalPosition({x[i], p.y, p.z});
        w.suspensionDistance = heightValue;
    }
}

void CarPerformance::RefillNOSTank() { TheManager::rig.vehicleController->NoS = TheManager::performance.maxNosTank; }

void CarPerformance::RepairCarBody() { TheManager::rig.vehicleController->repairNow = true; }

float CarPerformance::stockCarViewDistance() {
    return eng::Need(TheManager::rig.carObject->GetComponent<StockCarProperties>(),
                     "StockCarProperties on the live car " + TheManager::rig.carObject->name)
        .stockCarViewDistance;
}
