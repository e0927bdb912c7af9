/*
 * Looks up on each call what it needs from the car handed in and keeps no state, treating the
 * stock record and the trigger handler as optional but the rigid body and light groups as
 * required.
 */
#include "game/garage/GarageCar.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarTemplates.h"
#include "game/car/LensFlaresArray.h"
#include "game/car/StockCarProperties.h"

std::string GarageCar::IdOf(const eng::Object& car) {
    const auto* record = car.GetComponent<StockCarProperties>();
    return record ? record->carID : std::string();
}

float GarageCar::WheelLocalX(eng::VehicleController& controller, int wheel) {
    return CarTemplates::Collider(controller, wheel).GetObject().LocalPosition().x;
}

void GarageCar::SetSteer(eng::VehicleController& controller, float steer) { controller.steerInput = steer; }

// Leaves the trigger handler alone; DisableCollisionHandler is a separate call.
void GarageCar::LockInShowroom(eng::Object& car) {
    auto& body = eng::Need(car.GetComponent<eng::Rigidbody>(), "Rigidbody on the car");
    // The flags are added to those the body already has. Y is not among them, so this step does
    // not stop the car from moving vertically.
    body.constraints |= eng::RigidbodyConstraints::FreezePositionX | eng::RigidbodyConstraints::FreezePositionZ;
}

void GarageCar::DisableCollisionHandler(eng::Object& car) {
    // The trigger handler belongs to the drive; on the turntable it must not react to anything.
    if (auto* handler = car.GetComponentByName("CarCollision")) handler->SetEnabled(false);
}

// Clears motion only; the body's constraints stay as they are.
void GarageCar::StopBody(eng::Object& car) {
    auto& body = eng::Need(car.GetComponent<eng::Rigidbody>(), "Rigidbody on the car");
    body.SetVelocity({});
    body.SetAngularVelocity({});
}

LensFlaresArray& GarageCar::Flares(eng::Object& car) {
    return eng::Need(car.GetComponent<LensFlaresArray>(), "LensFlaresArray on the car");
}
