#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace eng {

class PhysicsWorld;
namespace physics_detail {
struct BodyProxy;
}

enum class ForceMode {
    Force,           // newtons, spread over the next step
    Acceleration,    // m/s², whatever the mass
    Impulse,         // N s, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

// Bits of Rigidbody::constraints (world axes).
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 2;
constexpr int FreezePositionY = 4;
constexpr int FreezePositionZ = 8;
constexpr int FreezeRotationX = 16;
constexpr int FreezeRotationY = 32;
constexpr int FreezeRotationZ = 64;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

// A simulated body. Its shape is the solid colliders on its object and on children without a
// body of their own. The fields may change at any time: the next physics step applies them.
// Angular velocities are in radians per second about world axes; a positive y turns +z toward +x.
class Rigidbody : public Component {
   public:
    float mass = 1;
    float drag = 0;  // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;  // moved by its transform (or MovePosition), pushes dynamic bodies
    int constraints = RigidbodyConstraints::None;
    Vec3 centerOfMass{};   // local offset from the object's origin (not scaled)
    Vec3 inertiaTensor{};  // principal moments about the centre of mass; zero: from the colliders
    bool allowSleep = true;
    // Drawn between its last two physics steps, so that it moves smoothly at any frame rate;
    // between steps the object shows that pose (up to one step behind).
    bool interpolate = false;

    Vec3 Velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    // Velocity of a world point moving with the body.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;
    Vec3 WorldCenterOfMass() const;
    Vec3 InertiaTensor() const;  // in use: the field, or the one computed from the colliders

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);  // in the body's own axes
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // Pushes away from `position`, full strength at the centre fading to nothing at `radius` (no
    // fade when the radius is 0), applied at the body's point nearest the centre. A positive
    // `upwardsModifier` moves the centre down by that much, so bodies are thrown upward too.
    void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Kinematic bodies: where to be after the next step (dynamic bodies: a teleport).
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Rigidbody() override;

    // Engine bookkeeping.
    physics_detail::BodyProxy* proxy = nullptr;
    PhysicsWorld* registeredWith = nullptr;
    Vec3 pendingVelocity{};  // set before the body exists
    Vec3 pendingAngularVelocity{};

   private:
    physics_detail::BodyProxy* Built() const;
};

}  // namespace eng
