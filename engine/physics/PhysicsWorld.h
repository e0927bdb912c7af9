#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/World.h"
#include "engine/math/Vec.h"

namespace eng {

class Collider;
class Rigidbody;
class WheelCollider;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;  // valid until the next physics change
};

// The physics service of a world (Bullet underneath). Colliders and bodies join it by
// themselves when enabled. Each fixed step: build what changed, push moved transforms and
// kinematic bodies, run the wheel colliders, step once, write the dynamic bodies back, then send
// trigger and collision events. Static colliders are not visited by a step: their objects are
// watched, and only a moved one is synced (waking what rests on it).
class PhysicsWorld : public System {
   public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world's physics, added on first use.
    static PhysicsWorld& Ensure(World& world);
    static PhysicsWorld* Find(const World& world);

    Vec3 Gravity() const;
    void SetGravity(Vec3 g);

    // Closest solid collider along the ray (triggers are skipped); `ignore` leaves one body out.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit, const Rigidbody* ignore = nullptr);

    void FixedStep(float dt) override;
    // Places interpolated bodies between their last two steps, before the frame's late updates.
    void AfterRoutines(float dt, float unscaledDt) override;
    long long StepCount() const { return steps; }
    // Changes whenever a body joins or leaves: wheels look their body up again. Moving a wheel
    // under another body by re-parenting needs BodiesChanged().
    long long BodyGeneration() const { return bodyGeneration; }
    void BodiesChanged() { ++bodyGeneration; }

    // Engine bookkeeping for components.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);
    void Register(WheelCollider* w);
    void Unregister(WheelCollider* w);
    // Builds whatever changed since the last step (bodies must exist before they are pushed).
    void Flush();
    void ObjectMoved(Object& o) override;
    void ColliderChanged(Collider* c);
    // A body put to sleep outside a step.
    void BodySlept();

    struct Impl;

   private:
    std::unique_ptr<Impl> impl;
    long long steps = 0;
    long long bodyGeneration = 0;
    World* world = nullptr;
};

}  // namespace eng
