/*
 * Applies gameplay requests to a Bullet rigid body and reads its motion back. Enabling joins the
 * world's physics; disabling, destroying or deleting leaves it. Calls that need the Bullet body
 * fetch it through Built(), which first flushes waiting changes, so they work in the same frame
 * the component is enabled. Without a body, velocities are kept in the pending fields while forces
 * are dropped. Kinematic bodies ignore velocities and forces, as they follow their object's
 * transform.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/BulletBackend.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

using namespace physics_detail;

CARSHOP_COMPONENT(Rigidbody) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("centerOfMass", &Rigidbody::centerOfMass)
        .Field("inertiaTensor", &Rigidbody::inertiaTensor)
        .Field("allowSleep", &Rigidbody::allowSleep)
        .Field("interpolate", &Rigidbody::interpolate)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep)
        .Method("SetVelocity", &Rigidbody::SetVelocity)
        .Method("SetAngularVelocity", &Rigidbody::SetAngularVelocity);
}

void Rigidbody::OnEnable() { PhysicsWorld::Ensure(GetWorld()).Register(this); }
void Rigidbody::OnDisable() {
    if (registeredWith) registeredWith->Unregister(this);
}
void Rigidbody::OnDestroy() {
    if (registeredWith) registeredWith->Unregister(this);
}
// Covers deletion where neither callback ran first; a body that never joined has a null
// registeredWith and skips this.
Rigidbody::~Rigidbody() {
    if (registeredWith) registeredWith->Unregister(this);
}

// Null means not registered, or registered with no Bullet body even after the flush. Flush() must
// run before proxy is read, because building may be what fills it in. Callers have to handle null.
BodyProxy* Rigidbody::Built() const {
    if (!registeredWith) return nullptr;
    registeredWith->Flush();
    return proxy && proxy->body ? proxy : nullptr;
}

Vec3 Rigidbody::Velocity() const {
    auto* p = Built();
    return p ? FromBt(p->body->getLinearVelocity()) : pendingVelocity;
}

// On a kinematic body the value is discarded, not stored for later.
void Rigidbody::SetVelocity(Vec3 v) {
    if (auto* p = Built()) {
        if (p->kinematic) return;
        // Bullet does not apply the linear factor in this setter, so it is multiplied in here:
        // with factor (1, 0, 1), a request of (3, 4, 0) becomes (3, 0, 0).
        p->body->setLinearVelocity(ToBt(v) * p->body->getLinearFactor());
        // A sleeping body is not integrated, so without waking it the new velocity would have no
        // effect.
        p->body->activate(true);
    } else {
        pendingVelocity = v;
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    auto* p = Built();
    return p ? FromBt(p->body->getAngularVelocity()) : pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (auto* p = Built()) {
        if (p->kinematic) return;
        p->body->setAngularVelocity(ToBt(w) * p->body->getAngularFactor());
        p->body->activate(true);
    } else {
        pendingAngularVelocity = w;
    }
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    if (auto* p = Built()) return FromBt(p->body->getCenterOfMassPosition());
    Object& o = GetObject();
    return o.Position() + o.Rotation() * centerOfMass;
}

// Linear velocity plus angular velocity crossed with the offset from the centre of mass, not from
// the object's origin. Spinning at (0, 2, 0), a point 1 m along +z gains (2, 0, 0).
Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    auto* p = Built();
    if (!p) return pendingVelocity + Cross(pendingAngularVelocity, worldPoint - WorldCenterOfMass());
    return FromBt(p->body->getVelocityInLocalPoint(ToBt(worldPoint) - p->body->getCenterOfMassPosition()));
}

Vec3 Rigidbody::InertiaTensor() const {
    auto* p = Built();
    if (!p || p->kinematic) return inertiaTensor;
    btVector3 inv = p->body->getInvInertiaDiagLocal();
    // Bullet stores inverse moments: 0.5 reads back as 2. An inverse of 0 marks an axis torque
    // cannot turn, and is reported as 0 instead of dividing by zero.
    auto f = [](float v) { return v > 0 ? 1.0f / v : 0.0f; };
    return {f(inv.x()), f(inv.y()), f(inv.z())};
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    auto* p = Built();
    if (!p || p->kinematic) return;
    btRigidBody& b = *p->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Scaling by mass cancels Bullet's division by it: 3 m/s² on 2 kg is a force of 6 N.
            // VelocityChange does the same with an impulse.
            b.applyCentralForce(ToBt(force * mass));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b.applyCentralImpulse(ToBt(force * mass));
            break;
    }
    b.activate();
}

void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) { AddForce(GetObject().Rotation() * force, mode); }

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    auto* p = Built();
    if (!p || p->kinematic) return;
    btRigidBody& b = *p->body;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the world inverse inertia gives the inertia tensor in world axes, which
            // turns the wanted angular acceleration into a torque.
            b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::VelocityChange:
            // Added straight to the spin, so inertia plays no part; the angular factor must then
            // be applied by hand.
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
            break;
    }
    b.activate();
}

void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) { AddTorque(GetObject().Rotation() * torque, mode); }

// Off-centre pushes also turn the body. The mass scaling makes only the linear part independent of
// mass; the spin still depends on inertia.
void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    auto* p = Built();
    if (!p || p->kinematic) return;
    btRigidBody& b = *p->body;
    btVector3 rel = ToBt(worldPoint) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            b.applyForce(ToBt(force * mass), rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            b.applyImpulse(ToBt(force * mass), rel);
            break;
    }
    b.activate();
}

void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier, ForceMode mode) {
    auto* p = Built();
    if (!p || p->kinematic) return;
    btVector3 lo, hi;
    p->body->getAabb(lo, hi);
    Vec3 a = FromBt(lo), b = FromBt(hi);
    // Clamping to the world bounding box gives the box's nearest point, which may lie off the real
    // shape. A centre inside the box is its own nearest point, so distance is 0 and the force is
    // full.
    Vec3 nearest{std::clamp(position.x, a.x, b.x), std::clamp(position.y, a.y, b.y), std::clamp(position.z, a.z, b.z)};
    float distance = Distance(nearest, position);
    if (radius > 0 && distance > radius) return;
    // With radius 10 and distance 4 the factor is 0.6. The return above keeps it from going
    // negative.
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the lowered centre; distance and falloff keep the real one.
    Vec3 from = position - Vec3{0, upwardsModifier, 0};
    Vec3 dir = (nearest - from).Normalized();
    // The direction is zero when the lowered centre coincides with the nearest point, as when it
    // is inside the box with no modifier. Then push toward the centre of mass, or straight up if
    // that coincides too.
    if (dir.SqrLength() == 0) dir = (WorldCenterOfMass() - from).Normalized();
    if (dir.SqrLength() == 0) dir = Vec3::Up();
    AddForceAtPosition(dir * (force * falloff), nearest, mode);
}

void Rigidbody::MovePosition(Vec3 position) { GetObject().SetPosition(position); }
void Rigidbody::MoveRotation(Quat rotation) { GetObject().SetRotation(rotation); }

bool Rigidbody::IsSleeping() const {
    auto* p = Built();
    return p && p->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (auto* p = Built()) p->body->activate(true);
}

void Rigidbody::Sleep() {
    auto* p = Built();
    // Bullet ignores a plain state change on a body with deactivation disabled, so leave before
    // its velocities are cleared.
    if (!p || p->kinematic || p->body->getActivationState() == DISABLE_DEACTIVATION) return;
    // Cleared so that a later wake does not resume the old motion.
    p->body->setLinearVelocity(btVector3(0, 0, 0));
    p->body->setAngularVelocity(btVector3(0, 0, 0));
    p->body->setActivationState(ISLAND_SLEEPING);
    if (registeredWith) registeredWith->BodySlept();
}

}  // namespace eng
