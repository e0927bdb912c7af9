#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace eng {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderProxy;
}

// A collision volume on an object. Solid colliders under a Rigidbody (on its object or on
// children without a body of their own) move with that body; the others are static geometry.
// A trigger reports OnTriggerEnter/OnTriggerExit, once per entering body, to the components on
// both sides' objects and on their bodies' objects.
// Static geometry costs nothing per step: it is read when it joins, when its object or a parent
// is moved, and after FieldsChanged(); colliders on bodies are checked every step.
class Collider : public Component {
   public:
    Collider() { frameCalls = false; }
    bool isTrigger = false;
    Vec3 center{};          // local offset of the shape
    float friction = 0.6f;  // contact friction with other colliders (wheels use GroundSurface grip)
    float bounciness = 0;

    // The nearest enabled Rigidbody on this object or its parents; null for static geometry.
    Rigidbody* AttachedRigidbody() const;
    bool CompareTag(std::string_view t) const;
    // Call after changing a static collider's fields (size, radius, centre, mesh) in place.
    void FieldsChanged();

    // What the shape is built from besides the object's scale (slots 4 to 11): a change
    // means a new shape.
    virtual void ShapeParams(std::array<float, 16>& /*key*/) const {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Collider() override;

    // Engine bookkeeping.
    physics_detail::ColliderProxy* proxy = nullptr;
    PhysicsWorld* registeredWith = nullptr;
};

}  // namespace eng
