#include "game/garage/GarageCar.h"

#include "game/car/CarTemplates.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/car/LensFlaresArray.h"
#include "game/car/StockCarProperties.h"

eng::Template& GarageCar::CarTemplate(const std::string& carID) {
    // The resource cache keeps the template alive for the scene.
    return *CarTemplates::Require(CarTemplates::CarPrefabPath(carID), "car template");
}

StockCarProperties& GarageCar::StockRecord(const std::string& carID) { return CarTemplates::StockRecord(carID); }

std::shared_ptr<eng::Template> GarageCar::PartTemplate(const std::string& path) {
    auto t = eng::LoadResource<eng::Template>(path);
    if (!t || !t->Root()) eng::ThrowMissing("no template " + path);
    return t;
}

std::string GarageCar::IdOf(const eng::Object& car) {
    const auto* record = car.GetComponent<StockCarProperties>();
    return record ? record->carID : std::string();
}

float GarageCar::WheelLocalX(eng::VehicleController& controller, int wheel) {
    eng::VehicleWheel* w = controller.Wheel(wheel);
    eng::WheelCollider* collider = w ? w->Collider() : nullptr;
    if (!collider)
        eng::ThrowMissing(controller.GetObject().Path() + " has no wheel collider in slot " + std::to_string(wheel));
    return collider->GetObject().LocalPosition().x;
}

void GarageCar::SetSteer(eng::VehicleController& controller, float steer) { controller.steerInput = steer; }

void GarageCar::LockInShowroom(eng::Object& car) {
    auto& body = Need<eng::Rigidbody>(car, "the car");
    body.constraints |= eng::RigidbodyConstraints::FreezePositionX | eng::RigidbodyConstraints::FreezePositionZ;
}

void GarageCar::DisableCollisionHandler(eng::Object& car) {
    // The trigger handler belongs to the drive; on the turntable it must not react to anything.
    if (auto* handler = car.GetComponentByName("CarCollision")) handler->SetEnabled(false);
}

void GarageCar::StopBody(eng::Object& car) {
    auto& body = Need<eng::Rigidbody>(car, "the car");
    body.SetVelocity({});
    body.SetAngularVelocity({});
}

LensFlaresArray& GarageCar::Flares(eng::Object& car) { return Need<LensFlaresArray>(car, "the car"); }
