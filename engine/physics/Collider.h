#pragma once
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
class Collider : public Component {
   public:
    bool isTrigger = false;
    Vec3 center{};          // local offset of the shape
    float friction = 0.6f;  // contact friction with other colliders (wheels use GroundSurface grip)
    float bounciness = 0;

    // The nearest enabled Rigidbody on this object or its parents; null for static geometry.
    Rigidbody* AttachedRigidbody() const;
    bool CompareTag(std::string_view t) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Collider() override;

    // Engine bookkeeping.
    physics_detail::ColliderProxy* proxy = nullptr;
    PhysicsWorld* registeredWith = nullptr;
};

}  // namespace eng
