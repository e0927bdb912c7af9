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
// "CarPrefabs/<id>_Car"; the resource cache keeps it alive for the scene.
eng::Template& CarTemplate(const std::string& carID);
// The stock record as authored on the car's template (not a live car's copy).
StockCarProperties& StockRecord(const std::string& carID);
// Whether the car has a template (no error when it has not).
bool Known(const std::string& carID);
// The car to make current when the saved one is not known: the first known car the player owns,
// else "090", which every new save is given.
std::string FallbackCar(const std::string& unknownCarID);

// A wheel slot of a controller (front-left, front-right, rear-left, rear-right) and its collider.
eng::VehicleWheel& Wheel(eng::VehicleController& controller, int slot);
eng::WheelCollider& Collider(eng::VehicleController& controller, int slot);

}  // namespace CarTemplates
