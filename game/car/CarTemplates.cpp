#include "game/car/CarTemplates.h"

#include "engine/data/Resources.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/car/StockCarProperties.h"

namespace CarTemplates {

std::string CarPrefabPath(const std::string& carID) { return "CarPrefabs/" + carID + "_Car"; }

std::shared_ptr<eng::Template> Require(const std::string& path, const char* what) {
    auto t = eng::LoadResource<eng::Template>(path);
    if (!t || !t->Root()) eng::ThrowMissing(std::string("no ") + what + " \"" + path + "\"");
    return t;
}

StockCarProperties& StockRecord(const std::string& carID) {
    std::string path = CarPrefabPath(carID);
    auto t = Require(path, "car template");
    return Need<StockCarProperties>(*t->Root(), "StockCarProperties", path);
}

eng::VehicleWheel& Wheel(eng::VehicleController& controller, int slot) {
    eng::VehicleWheel* w = controller.Wheel(slot);
    if (!w) eng::ThrowMissing(controller.GetObject().Path() + " has no wheel in slot " + std::to_string(slot));
    return *w;
}

eng::WheelCollider& Collider(eng::VehicleController& controller, int slot) {
    eng::WheelCollider* c = Wheel(controller, slot).Collider();
    if (!c) eng::ThrowMissing(controller.GetObject().Path() + " has no wheel collider in slot " + std::to_string(slot));
    return *c;
}

}  // namespace CarTemplates
