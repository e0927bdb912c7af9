/*
 * Checks the car's position each late update and, when it is out of bounds, carries it to the
 * nearest child place. That path and the by-name calls CarryTo and PlaceAt all end in Put, which
 * moves the car, clears its motion and tells the camera and the menu controller. Any new way of
 * moving the car should go through Put too, or the distance count and the jump scoring would take
 * the move for driving.
 */
#include "game/freeroam/WorldBounds.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/core/TheManager.h"
#include "game/freeroam/MenuController.h"

// The floor is lowestY, not the underside of the box. With the default values a point is inside
// for x and z from -500 to 500 and y from -12 to 200, edges included.
bool WorldBounds::Inside(eng::Vec3 p) const {
    return p.y >= lowestY && std::fabs(p.x - center.x) <= size.x / 2 && std::fabs(p.z - center.z) <= size.z / 2 &&
           p.y <= center.y + size.y / 2;
}

eng::Object* WorldBounds::NearestPlace(eng::Vec3 p) const {
    eng::Object* best = nullptr;
    float bestDistance = 0;
    for (auto& child : GetObject().Children()) {
        eng::Vec3 q = child->Position();
        // Squared distance on the ground plane is enough for comparing. Height is left out, so a
        // car far below the map still gets the place above it. On a tie the earlier child stays.
        const float d = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
        if (!best || d < bestDistance) {
            best = child.get();
            bestDistance = d;
        }
    }
    return best;
}

void WorldBounds::CarryBack() {
    eng::Object& car = *TheManager::rig.carObject;
    CarryTo(car.Position());
    ++carriedBack;
}

void WorldBounds::CarryTo(eng::Vec3 point) {
    eng::Object* place = NearestPlace(point);
    if (!place) return;
    Put(place->Position(), place->Rotation());
}

void WorldBounds::PlaceAt(eng::Vec3 point) { Put(point, eng::Quat::Euler(0, placeHeading, 0)); }

void WorldBounds::Put(eng::Vec3 position, eng::Quat rotation) {
    eng::Object& car = *TheManager::rig.carObject;
    // Read before the move, as CarPlacedFrom needs the old position.
    const eng::Vec3 from = car.Position();
    car.SetPositionAndRotation(position, rotation);
    // A carry is no drive: the distance count starts again from here.
    if (MenuController* mc = GetWorld().FindComponent<MenuController>()) mc->CarPlacedFrom(from);
    if (auto* rb = car.GetComponent<eng::Rigidbody>()) {
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
    }
    if (eng::VehicleCamera* rig = TheManager::rig.vehicleCamera.Get()) rig->Snap();
    // Being put back is no jump: the scoring waits until the car lands again.
    if (MenuController* mc = TheManager::rig.menuController.Get()) mc->resetingCar = true;
}

void WorldBounds::LateUpdate() {
    eng::Object* car = TheManager::rig.carObject.Get();
    if (!car || Inside(car->Position())) return;
    CarryBack();
}

CARSHOP_COMPONENT(WorldBounds) {
    t.Field("center", &WorldBounds::center)
        .Field("size", &WorldBounds::size)
        .Field("lowestY", &WorldBounds::lowestY)
        .Field("carriedBack", &WorldBounds::carriedBack)
        .Field("placeHeading", &WorldBounds::placeHeading)
        .Method("PlaceAt", &WorldBounds::PlaceAt)
        .Method("CarryBack", &WorldBounds::CarryBack)
        .Method("CarryTo", &WorldBounds::CarryTo);
}
