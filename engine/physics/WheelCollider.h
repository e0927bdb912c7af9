#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace eng {

class Collider;
class Rigidbody;
class PhysicsWorld;

// Grip against slip: rises from 0 to (extremumSlip, extremumValue), eases to
// (asymptoteSlip, asymptoteValue) and stays there. Values are friction coefficients (force per
// unit of load) before the stiffness factor.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    float Evaluate(float slip) const;  // for |slip|, without the stiffness
    bool operator==(const WheelFrictionCurve&) const = default;
};

// The suspension spring. At `targetPosition` (0 fully extended, 1 fully compressed) the spring
// carries the wheel's share of the body's weight; `spring` adds N per metre away from it and
// `damper` N per m/s of compression speed.
struct JointSpring {
    float spring = 35000;
    float damper = 4500;
    float targetPosition = 0.5f;
    bool operator==(const JointSpring&) const = default;
};

struct WheelHit {
    Vec3 point;
    Vec3 normal;
    Vec3 forwardDir;
    Vec3 sidewaysDir;
    float force = 0;         // suspension force, N
    float forwardSlip = 0;   // slip ratio: (wheel surface speed - ground speed) / the larger; -1 locked
    float sidewaysSlip = 0;  // slip angle in radians; positive while the contact slides to the right
    Ref<Collider> collider;
};

// A wheel of our own, cast down the object's -y from its position (+ center): the mount, which is
// where the wheel centre sits when the suspension is fully compressed. The wheel hangs up to
// `suspensionDistance` lower. Every physics step it finds the ground, pushes its body up with the
// suspension and along the ground with the tyre (slip against the friction curves, combined so
// that a locked or spinning wheel loses side grip), and spins under motor and brake torque.
class WheelCollider : public Component {
   public:
    Vec3 center{};
    float radius = 0.34f;
    float mass = 20;
    float wheelDampingRate = 0.25f;      // spin damping, N m per rad/s
    float suspensionDistance = 0.2f;     // travel, m
    float forceAppPointDistance = 0.1f;  // forces act this far above the contact patch, along the suspension
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float camber = 0;          // degrees; positive leans the top of the wheel toward the body
    float motorTorque = 0;     // N m, positive drives forward
    float brakeTorque = 0;     // N m, never negative
    float steerAngle = 0;      // degrees about the mount's up axis, positive turns right
    float gripMultiplier = 1;  // ground grip (the surface under the wheel)
    float rollingResistance = 0.015f;

    // State after the last physics step.
    bool isGrounded = false;
    float rpm = 0;            // revolutions per minute, positive rolling forward
    float sprungMass = 0;     // the share of the body's mass this wheel carries at rest
    float compression = 0;    // 0 fully extended .. 1 fully compressed
    float rotationAngle = 0;  // spin, degrees

    bool GetGroundHit(WheelHit* hit) const;
    // Where the wheel model goes: centre on its suspension, turned by steer, camber and spin.
    void GetWorldPose(Vec3* position, Quat* rotation) const;
    float ForwardSlip() const { return lastHit.forwardSlip; }
    float SidewaysSlip() const { return lastHit.sidewaysSlip; }
    float AngularVelocity() const { return omega; }  // rad/s
    void SetAngularVelocity(float w) { omega = w; }
    // Left of the body's centre of mass (camber leans the other way on the right).
    bool IsLeft() const;
    Rigidbody* AttachedRigidbody() const;
    Vec3 MountPosition() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~WheelCollider() override;

    // One physics step: cast, suspension, tyre, spin. Called by the physics world.
    void Simulate(PhysicsWorld& physics, Rigidbody& body, float dt);

    PhysicsWorld* registeredWith = nullptr;

   private:
    void CalculateTyre(float dt, float fz, float vLong, float vLat, float* fx, float* fy, float* slipRatio,
                       float* slipAngle);

    float omega = 0;
    float extension = 0;  // wheel centre below the mount, m
    WheelHit lastHit;
    bool anchored = false;
    Vec3 anchor{};
    mutable Ref<Rigidbody> cachedBody;
    mutable long long bodyGeneration = -2;
};

}  // namespace eng
