#pragma once
#include <memory>
#include <string>

namespace eng {
class Object;
class Template;
class VehicleController;
class VehicleWheel;
class WheelCollider;
}  // namespace eng
class StockCarProperties;

// Finding a car's templates and records by ID. Each raises the engine's "missing" error with a
// message naming the resource, so a broken car stops only the operation that needed it.
namespace CarTemplates {

std::string CarPrefabPath(const std::string& carID);
std::shared_ptr<eng::Template> Require(const std::string& path, const char* what);
// The stock record as authored on "CarPrefabs/<id>_Car" (not a live car's copy).
StockCarProperties& StockRecord(const std::string& carID);

// A wheel slot of a controller (front-left, front-right, rear-left, rear-right) and its collider.
eng::VehicleWheel& Wheel(eng::VehicleController& controller, int slot);
eng::WheelCollider& Collider(eng::VehicleController& controller, int slot);

// A component the object must carry; `owner` names the object in the message.
template <class T>
T& Need(eng::Object& object, const char* typeName, const std::string& owner);

}  // namespace CarTemplates

#include "engine/core/Errors.h"
#include "engine/core/Object.h"

template <class T>
T& CarTemplates::Need(eng::Object& object, const char* typeName, const std::string& owner) {
    T* c = object.GetComponent<T>();
    if (!c) eng::ThrowMissing(owner + " has no " + typeName);
    return *c;
}
