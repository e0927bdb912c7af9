/*
 * Rolls a traffic car's drawn wheels at the speed its manager sets, and reports knocks from free
 * bodies to that manager until the car is marked as hit.
 */
#include "engine/traffic/TrafficCar.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/TrafficManager.h"

namespace eng {

CARSHOP_COMPONENT(TrafficCar) { t.Field("wheels", &TrafficCar::wheels).Field("wheelRadius", &TrafficCar::wheelRadius); }

void TrafficCar::Update() {
    if (speed <= 0 || wheelRadius <= 0) return;
    // Distance over radius is radians: 3.4 m/s on a 0.34 m wheel is 10 a second, about 573
    // degrees.
    wheelAngle = std::fmod(wheelAngle + speed / wheelRadius * Time::DeltaTime() * 57.29578f, 360.0f);
    for (auto& w : wheels)
        if (Object* o = w.Get()) o->SetLocalEulerAngles({wheelAngle, 0, 0});
}

void TrafficCar::OnCollisionEnter(const Collision& collision) {
    // Only a free body can hit a driven car: kinematic ones pass through each other.
    Rigidbody* other = collision.rigidbody.Get();
    if (hit || !other || other->isKinematic) return;
    // Without contacts the normal is zero, and OnCarHit uses the relative velocity's direction
    // instead.
    Vec3 normal = collision.contacts.empty() ? Vec3{} : collision.contacts.front().normal;
    if (TrafficManager* m = manager.Get()) m->OnCarHit(this, other, collision.relativeVelocity, normal);
}

}  // namespace eng
