#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace eng {

class Collider;
class Rigidbody;
class Object;

struct ContactPoint {
    Vec3 point;            // world space
    Vec3 normal;           // points away from the other collider, toward the receiver
    float separation = 0;  // negative while penetrating
};

// What a receiver learns when its collider starts touching another. Valid during the call;
// keep the handles, not the struct, if you need the other side later.
struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // its body; empty for static geometry
    Ref<Object> object;        // the other's body object, else its collider's object
    Vec3 relativeVelocity;     // the other's velocity minus the receiver's at the first contact, just before the impact
    Vec3 impulse;              // impulse the contact gave the receiver during the step (N s)
    std::vector<ContactPoint> contacts;

    float ImpactSpeed() const { return relativeVelocity.Length(); }
};

}  // namespace eng
