#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/BulletBackend.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {

// Scene data sees the curves and the spring as flat fields ("forwardExtremumSlip", "suspensionDamper").
template <class S>
void AddMemberField(TypeInfo& info, const std::string& name, S WheelCollider::*group, float S::*member) {
    FieldInfo f;
    f.name = name;
    f.type = ValueCodec<float>::Type();
    f.get = [group, member](const Component& c) { return Value(static_cast<const WheelCollider&>(c).*group.*member); };
    f.set = [group, member](Component& c, const Value& v) {
        return ValueCodec<float>::From(v, static_cast<WheelCollider&>(c).*group.*member);
    };
    info.fields.push_back(std::move(f));
}

void AddCurveFields(TypeInfo& info, const std::string& prefix, WheelFrictionCurve WheelCollider::*curve) {
    AddMemberField(info, prefix + "ExtremumSlip", curve, &WheelFrictionCurve::extremumSlip);
    AddMemberField(info, prefix + "ExtremumValue", curve, &WheelFrictionCurve::extremumValue);
    AddMemberField(info, prefix + "AsymptoteSlip", curve, &WheelFrictionCurve::asymptoteSlip);
    AddMemberField(info, prefix + "AsymptoteValue", curve, &WheelFrictionCurve::asymptoteValue);
    AddMemberField(info, prefix + "Stiffness", curve, &WheelFrictionCurve::stiffness);
}

constexpr float kMinSlipSpeed = 0.5f;  // m/s: below this, slip is measured against this speed
constexpr int kSpinSubsteps = 5;

}  // namespace

CARSHOP_COMPONENT(WheelCollider) {
    t.Field("center", &WheelCollider::center)
        .Field("radius", &WheelCollider::radius)
        .Field("mass", &WheelCollider::mass)
        .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .Field("camber", &WheelCollider::camber)
        .Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .Field("steerAngle", &WheelCollider::steerAngle)
        .Field("gripMultiplier", &WheelCollider::gripMultiplier)
        .Field("rollingResistance", &WheelCollider::rollingResistance);
    TypeInfo& info = Registry::Register("WheelCollider", typeid(WheelCollider));
    AddMemberField(info, "suspensionSpring", &WheelCollider::suspensionSpring, &JointSpring::spring);
    AddMemberField(info, "suspensionDamper", &WheelCollider::suspensionSpring, &JointSpring::damper);
    AddMemberField(info, "suspensionTargetPosition", &WheelCollider::suspensionSpring, &JointSpring::targetPosition);
    AddCurveFields(info, "forward", &WheelCollider::forwardFriction);
    AddCurveFields(info, "sideways", &WheelCollider::sidewaysFriction);
}

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    float es = std::max(extremumSlip, 1e-4f);
    if (s <= es) {
        float t = s / es;
        return extremumValue * t * (2 - t);
    }
    float as = std::max(asymptoteSlip, es + 1e-4f);
    if (s >= as) return asymptoteValue;
    float u = (s - es) / (as - es);
    return extremumValue + (asymptoteValue - extremumValue) * u * u * (3 - 2 * u);
}

void WheelCollider::OnEnable() {
    bodyGeneration = -2;
    extension = suspensionDistance * (1 - Clamp01(suspensionSpring.targetPosition));
    PhysicsWorld::Ensure(GetWorld()).Register(this);
}
void WheelCollider::OnDisable() {
    if (registeredWith) registeredWith->Unregister(this);
    isGrounded = false;
}
void WheelCollider::OnDestroy() {
    if (registeredWith) registeredWith->Unregister(this);
}
WheelCollider::~WheelCollider() {
    if (registeredWith) registeredWith->Unregister(this);
}

Rigidbody* WheelCollider::AttachedRigidbody() const {
    // Looked up again only when bodies came or went since the last time.
    long long generation = registeredWith ? registeredWith->BodyGeneration() : -1;
    if (generation >= 0 && generation == bodyGeneration) return cachedBody.Get();
    Rigidbody* found = nullptr;
    for (Object* o = OwnerObject(); o && !found; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->registeredWith) found = rb;
    cachedBody = found;
    bodyGeneration = generation;
    return found;
}

Vec3 WheelCollider::MountPosition() const { return GetObject().TransformPoint(center); }

bool WheelCollider::IsLeft() const {
    if (Rigidbody* rb = AttachedRigidbody()) {
        Object& b = rb->GetObject();
        return b.InverseTransformDirection(MountPosition() - rb->WorldCenterOfMass()).x < 0;
    }
    return GetObject().LocalPosition().x + center.x < 0;
}

bool WheelCollider::GetGroundHit(WheelHit* hit) const {
    if (!isGrounded) return false;
    if (hit) *hit = lastHit;
    return true;
}

void WheelCollider::GetWorldPose(Vec3* position, Quat* rotation) const {
    const Object& o = GetObject();
    Vec3 up = o.Up();
    *position = MountPosition() - up * extension;
    float roll = IsLeft() ? -camber : camber;
    *rotation = (o.Rotation() * Quat::AngleAxis(steerAngle, Vec3::Up()) * Quat::AngleAxis(roll, Vec3::Forward()) *
                 Quat::AngleAxis(rotationAngle, Vec3::Right()))
                    .Normalized();
}

void WheelCollider::CalculateTyre(float dt, float fz, float vLong, float vLat, float* fxOut, float* fyOut, float* slipRatioOut,
                                  float* slipAngleOut) {
    const float r = std::max(radius, 0.01f);
    const float inertia = std::max(0.5f * mass * r * r, 0.01f);
    const float load = std::max(fz, 0.0f) * std::max(gripMultiplier, 0.0f);
    const float fwdExt = std::max(forwardFriction.extremumSlip, 1e-3f);
    const float sideExt = std::max(sidewaysFriction.extremumSlip, 1e-3f);
    const float slipAngle = std::atan2(vLat, std::max(std::fabs(vLong), kMinSlipSpeed));

    auto slipRatio = [&](float w) {
        float ws = w * r;
        return (ws - vLong) / std::max({std::fabs(ws), std::fabs(vLong), kMinSlipSpeed});
    };
    // Combined slip: both directions share one budget, measured in units of each curve's peak.
    auto forces = [&](float w, float* fx, float* fy) {
        float sx = slipRatio(w) / fwdExt, sy = slipAngle / sideExt;
        float rho = std::sqrt(sx * sx + sy * sy);
        if (rho < 1e-6f) {
            *fx = *fy = 0;
            return;
        }
        *fx = load * forwardFriction.stiffness * forwardFriction.Evaluate(rho * fwdExt) * (sx / rho);
        *fy = -load * sidewaysFriction.stiffness * sidewaysFriction.Evaluate(rho * sideExt) * (sy / rho);
    };

    // The spin is stiff against the tyre force at this step length: integrate it implicitly, in
    // substeps, with the force linearised around the current spin.
    const float h = dt / kSpinSubsteps;
    float sumX = 0, sumY = 0;
    float fx0, fy0, fx1, fy1;
    forces(omega, &fx0, &fy0);
    // The slope of the force against the spin changes slowly: once per step is enough to
    // keep the substeps stable.
    float d = 1e-3f * std::max(1.0f, std::fabs(omega));
    forces(omega + d, &fx1, &fy1);
    const float dFdw = std::max(0.0f, (fx1 - fx0) / d);
    for (int k = 0; k < kSpinSubsteps; ++k) {
        float roll = rollingResistance * std::max(fz, 0.0f) * r * Clamp(omega * r / kMinSlipSpeed, -1, 1);
        float denom = inertia + h * (r * dFdw + std::max(wheelDampingRate, 0.0f));
        float w1 = omega + h * (motorTorque - r * fx0 - wheelDampingRate * omega - roll) / denom;
        float brake = h * std::max(brakeTorque, 0.0f) / denom;
        if (brake >= std::fabs(w1))
            w1 = 0;
        else
            w1 -= std::copysign(brake, w1);
        omega = w1;
        forces(omega, &fx0, &fy0);  // the force over this substep, and the start of the next
        sumX += fx0;
        sumY += fy0;
    }
    *fxOut = sumX / kSpinSubsteps;
    *fyOut = sumY / kSpinSubsteps;
    *slipRatioOut = slipRatio(omega);
    *slipAngleOut = slipAngle;
}

void WheelCollider::Simulate(PhysicsWorld& physics, Rigidbody& body, float dt) {
    Object& o = GetObject();
    const Quat rotation = o.Rotation();
    const Vec3 up = rotation * Vec3::Up();
    const Vec3 mount = center == Vec3{} ? o.Position() : o.TransformPoint(center);
    const float travel = std::max(suspensionDistance, 1e-3f);
    const float r = std::max(radius, 0.01f);
    const float inertia = std::max(0.5f * mass * r * r, 0.01f);

    RaycastHit hit;
    bool grounded = physics.Raycast(mount, -up, travel + r, &hit, &body);
    if (!grounded) {
        isGrounded = false;
        extension = travel;
        compression = 0;
        lastHit = {};
        // In the air the wheel spins under its own torques only.
        omega += dt * (motorTorque - wheelDampingRate * omega) / inertia;
        float brake = dt * std::max(brakeTorque, 0.0f) / inertia;
        omega = std::fabs(omega) <= brake ? 0.0f : omega - std::copysign(brake, omega);
        rpm = omega * 60.0f / (2 * Pi);
        rotationAngle = std::fmod(rotationAngle + omega * dt * Rad2Deg, 360.0f);
        return;
    }

    float ext = hit.distance - r;
    float bottomedOut = ext < 0 ? -ext : 0.0f;
    extension = Clamp(ext, 0, travel);
    compression = 1 - extension / travel;
    float compressed = travel - extension;

    Vec3 contactVelocity = body.GetPointVelocity(hit.point);
    Rigidbody* ground = hit.collider && hit.collider->proxy && hit.collider->proxy->body ? hit.collider->proxy->body->rigidbody : nullptr;
    if (ground) contactVelocity -= ground->GetPointVelocity(hit.point);
    float compressionSpeed = -Dot(contactVelocity, up);

    // The spring carries this wheel's share of the weight at its target position.
    float g = physics.Gravity().Length();
    float springForce = sprungMass * g + suspensionSpring.spring * (compressed - Clamp01(suspensionSpring.targetPosition) * travel) +
                        suspensionSpring.damper * compressionSpeed;
    // Past the end of its travel the wheel hits the bump stop: stiff, and soaking up the blow.
    if (bottomedOut > 0) springForce += suspensionSpring.spring * 10 * bottomedOut + suspensionSpring.damper * 3 * std::max(compressionSpeed, 0.0f);
    springForce = std::max(springForce, 0.0f);

    // Tyre frame on the ground.
    Vec3 n = hit.normal;
    float steer = steerAngle * Deg2Rad;
    Vec3 heading = rotation * Vec3{std::sin(steer), 0, std::cos(steer)};
    Vec3 fwd = ProjectOnPlane(heading, n).Normalized();
    if (fwd.SqrLength() == 0) fwd = ProjectOnPlane(rotation * Vec3::Forward(), n).Normalized();
    Vec3 side = Cross(n, fwd);
    float vLong = Dot(contactVelocity, fwd), vLat = Dot(contactVelocity, side);

    float fx, fy, slipRatio, slipAngle;
    CalculateTyre(dt, springForce, vLong, vLat, &fx, &fy, &slipRatio, &slipAngle);
    // Friction never reverses the contact's motion within one step: it holds a resting car
    // still instead of rocking it.
    float mEff = std::max(sprungMass, 1.0f);
    if (fx * vLong < 0) {
        float lim = mEff * std::fabs(vLong) / dt;
        fx = Clamp(fx, -lim, lim);
    }
    float limY = mEff * std::fabs(vLat) / dt;
    fy = Clamp(fy, -limY, limY);

    Vec3 force = up * springForce + fwd * fx + side * fy;
    Vec3 at = hit.point + up * forceAppPointDistance;
    body.AddForceAtPosition(force, at);
    if (ground && !ground->isKinematic) ground->AddForceAtPosition(-force, hit.point);

    isGrounded = true;
    rpm = omega * 60.0f / (2 * Pi);
    rotationAngle = std::fmod(rotationAngle + omega * dt * Rad2Deg, 360.0f);
    lastHit.point = hit.point;
    lastHit.normal = n;
    lastHit.forwardDir = fwd;
    lastHit.sidewaysDir = side;
    lastHit.force = springForce;
    lastHit.forwardSlip = slipRatio;
    lastHit.sidewaysSlip = slipAngle;
    lastHit.collider = hit.collider;
}

}  // namespace eng
