/*
 * Turns a car ID into a resource path, the path into a template and the template into its stock
 * record, each step building on the one before. CarTemplate, StockRecord, Wheel and Collider pass
 * their result through eng::Need, so callers get a reference and need no null check. Known and
 * FallbackCar test for null themselves, so an unknown saved car can be replaced without raising an
 * error.
 */
#include "game/car/CarTemplates.h"

#include "engine/core/Errors.h"
#include "engine/data/Resources.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"

namespace CarTemplates {

std::string CarPrefabPath(const std::string& carID) { return "CarPrefabs/" + carID + "_Car"; }

eng::Template& CarTemplate(const std::string& carID) {
    const std::string path = CarPrefabPath(carID);
    return eng::Need(eng::LoadResource<eng::Template>(path), "car template \"" + path + "\"");
}

StockCarProperties& StockRecord(const std::string& carID) {
    return eng::Need(CarTemplate(carID).Root()->GetComponent<StockCarProperties>(),
                     "StockCarProperties on " + CarPrefabPath(carID));
}

// An empty ID is turned down before the load, since its path would be "CarPrefabs/_Car".
bool Known(const std::string& carID) {
    // A template that lacks its record is broken data, reported where it is used, not another car.
    return !carID.empty() && eng::LoadResource<eng::Template>(CarPrefabPath(carID)) != nullptr;
}

std::string FallbackCar(const std::string& unknownCarID) {
    // A car counts as owned when the preference under its bare ID is 1; templates without a root
    // or record are skipped.
    for (const auto& t : eng::LoadAllResources<eng::Template>("CarPrefabs"))
        if (t && t->Root())
            if (auto* record = t->Root()->GetComponent<StockCarProperties>())
                if (record->carID != unknownCarID && !record->carID.empty() && Prefs::GetInt(record->carID) == 1)
                    return record->carID;
    return "090";
}

eng::VehicleWheel& Wheel(eng::VehicleController& controller, int slot) {
    return eng::Need(controller.Wheel(slot),
                     "wheel in slot " + std::to_string(slot) + " of " + controller.GetObject().Path());
}

eng::WheelCollider& Collider(eng::VehicleController& controller, int slot) {
    return eng::Need(Wheel(controller, slot).Collider(),
                     "wheel collider in slot " + std::to_string(slot) + " of " + controller.GetObject().Path());
}

}  // namespace CarTemplates
