/*
 * Simulates a wheel as a downward ray with a spring, a tyre model and a spin of its own. In each
 * step Simulate() casts the ray, turns the hit distance into suspension force, gets tyre forces
 * from CalculateTyre() and applies the sum to the body. CalculateTyre() also advances omega, which
 * Simulate() then uses for the standstill hold, rpm and visible rotation. Extension, omega and the
 * hold anchor carry over between steps, while lastHit and the public state fields serve callers in
 * between.
 */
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
    // Two member pointers are chained: the first picks the curve or spring inside the wheel, the
    // second the float inside that. Both are captured by value, so the accessors outlive this
    // call.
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

// atan2 to within 2e-4 rad: the tyre asks for it a dozen times a step per wheel.
float FastAtan2(float y, float x) {
    float ax = std::fabs(x), ay = std::fabs(y);
    float mx = std::max(ax, ay);
    // Both inputs are zero: return 0 rather than divide 0 by 0.
    if (mx == 0) return 0;
    // Folding into a ratio of 0 to 1 keeps the polynomial in its accurate range; the lines after
    // it undo the folding. For y = 1, x = -1 the polynomial gives about 0.7852, and the negative x
    // turns that into about 2.3564.
    float a = std::min(ax, ay) / mx, s = a * a;
    float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
    if (ay > ax) r = 1.57079637f - r;
    if (x < 0) r = 3.14159274f - r;
    return y < 0 ? -r : r;
}

constexpr float kMinSlipSpeed = 0.5f;  // m/s: below this, slip is measured against this speed
constexpr int kSpinSubsteps = 5;
constexpr float kHoldSpeed = 0.3f;    // m/s: slower than this a contact is held in place
constexpr float kHoldFrequency = 25;  // rad/s of the hold's spring on the wheel's share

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
    // A pointer to member cannot name a float inside a nested struct, so the spring and curve
    // values are added through the helper.
    AddMemberField(info, "suspensionSpring", &WheelCollider::suspensionSpring, &JointSpring::spring);
    AddMemberField(info, "suspensionDamper", &WheelCollider::suspensionSpring, &JointSpring::damper);
    AddMemberField(info, "suspensionTargetPosition", &WheelCollider::suspensionSpring, &JointSpring::targetPosition);
    AddCurveFields(info, "forward", &WheelCollider::forwardFriction);
    AddCurveFields(info, "sideways", &WheelCollider::sidewaysFriction);
}

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    // The floors here and on the asymptote keep both divisors above zero, even when a curve has
    // zero or equal slips.
    float es = std::max(extremumSlip, 1e-4f);
    if (s <= es) {
        // A parabola that reaches the peak with zero slope. With the default forward curve, slip
        // 0.2 gives t = 0.5 and a grip of 0.75.
        float t = s / es;
        return extremumValue * t * (2 - t);
    }
    float as = std::max(asymptoteSlip, es + 1e-4f);
    if (s >= as) return asymptoteValue;
    // Smoothstep from the peak to the asymptote, flat at both ends so that the grip has no kink.
    // With the default forward curve, slip 0.6 gives u = 0.5 and a grip of 0.75.
    float u = (s - es) / (as - es);
    return extremumValue + (asymptoteValue - extremumValue) * u * u * (3 - 2 * u);
}

void WheelCollider::OnEnable() {
    // Matches no real generation nor the -1 used while unregistered, so the next lookup searches
    // again.
    bodyGeneration = -2;
    // Start at the spring's target position, so the wheel has a sensible pose before its first
    // step: 0.2 m of travel and target 0.5 give 0.1 m.
    extension = suspensionDistance * (1 - Clamp01(suspensionSpring.targetPosition));
    PhysicsWorld::Ensure(GetWorld()).Register(this);
}
void WheelCollider::OnDisable() {
    if (registeredWith) registeredWith->Unregister(this);
    // Simulate() no longer refreshes this once the wheel has left the world, so clear it here.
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
    // An unregistered wheel has generation -1 and searches every time. A null result is cached as
    // well, until the generation changes.
    if (generation >= 0 && generation == bodyGeneration) return cachedBody.Get();
    // The nearest registered body wins, starting at the wheel's own object; bodies that are not
    // registered are passed over.
    Rigidbody* found = nullptr;
    for (Object* o = OwnerObject(); o && !found; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->registeredWith) found = rb;
    cachedBody = found;
    bodyGeneration = generation;
    return found;
}

Vec3 WheelCollider::MountPosition() const { return GetObject().TransformPoint(center); }

bool WheelCollider::IsLeft() const {
    // The side is measured in the body's axes, so it does not change as the car turns. Without a
    // body, the wheel's local x relative to its parent stands in.
    if (Rigidbody* rb = AttachedRigidbody()) {
        Object& b = rb->GetObject();
        return b.InverseTransformDirection(MountPosition() - rb->WorldCenterOfMass()).x < 0;
    }
    return GetObject().LocalPosition().x + center.x < 0;
}

// The hit pointer may be null when only the grounded state matters; it is left untouched in the
// air.
bool WheelCollider::GetGroundHit(WheelHit* hit) const {
    if (!isGrounded) return false;
    if (hit) *hit = lastHit;
    return true;
}

void WheelCollider::GetWorldPose(Vec3* position, Quat* rotation) const {
    const Object& o = GetObject();
    // The wheel hangs below its mount by the extension of the last step. Both output pointers are
    // written without a check and must be valid.
    Vec3 up = o.Up();
    *position = MountPosition() - up * extension;
    // The sign is mirrored so that the same camber leans both sides symmetrically. In the product
    // below the rightmost turn acts first: spin, then camber, then steer, then the object's
    // rotation.
    float roll = IsLeft() ? -camber : camber;
    *rotation = (o.Rotation() * Quat::AngleAxis(steerAngle, Vec3::Up()) * Quat::AngleAxis(roll, Vec3::Forward()) *
                 Quat::AngleAxis(rotationAngle, Vec3::Right()))
                    .Normalized();
}

void WheelCollider::CalculateTyre(float dt, float fz, float vLong, float vLat, float* fxOut, float* fyOut,
                                  float* slipRatioOut, float* slipAngleOut) {
    // The floors keep a zero radius or mass from causing a division by zero. Inertia is that of a
    // solid disc: 20 kg at 0.34 m gives about 1.16 kg m².
    const float r = std::max(radius, 0.01f);
    const float inertia = std::max(0.5f * mass * r * r, 0.01f);
    const float load = std::max(fz, 0.0f) * std::max(gripMultiplier, 0.0f);
    const float fwdExt = std::max(forwardFriction.extremumSlip, 1e-3f);
    const float sideExt = std::max(sidewaysFriction.extremumSlip, 1e-3f);
    const float damping = std::max(wheelDampingRate, 0.0f);

    auto slipRatio = [&](float w, float v) {
        // Dividing by the larger speed bounds the ratio: a locked wheel at 10 m/s gives (0 - 10) /
        // 10 = -1. The minimum speed keeps it finite at rest.
        float ws = w * r;
        return (ws - v) / std::max({std::fabs(ws), std::fabs(v), kMinSlipSpeed});
    };
    // Using the absolute forward speed keeps the sign tied to the sideways direction, also in
    // reverse.
    auto slipAngle = [&](float v, float vl) { return FastAtan2(vl, std::max(std::fabs(v), kMinSlipSpeed)); };
    // Combined slip: both directions share one budget, measured in units of each curve's peak.
    auto forces = [&](float w, float v, float vl, float* fx, float* fy) {
        // A slip ratio of 0.24 against a peak at 0.4 is 0.6, and an angle of 0.16 against 0.2 is
        // 0.8. Together rho is 1, so the tyre is at its peak and gives 0.6 of it lengthwise and
        // 0.8 sideways. More slip in one direction therefore takes grip from the other.
        float sx = slipRatio(w, v) / fwdExt, sy = slipAngle(v, vl) / sideExt;
        float rho = std::sqrt(sx * sx + sy * sy);
        if (rho < 1e-6f) {
            *fx = *fy = 0;
            return;
        }
        *fx = load * forwardFriction.stiffness * forwardFriction.Evaluate(rho * fwdExt) * (sx / rho);
        *fy = -load * sidewaysFriction.stiffness * sidewaysFriction.Evaluate(rho * sideExt) * (sy / rho);
    };

    // Tyre force against the wheel's spin and against the ground speed is stiff at this step
    // length, slow speeds above all. So the spin and the contact's own velocity (moving the
    // wheel's share of the body) are integrated together, implicitly, in substeps, with the
    // force linearised in both: it can never overshoot and rock a slow car.
    const float h = dt / kSpinSubsteps;
    // The floor keeps the divisions by mass valid when the wheel carries no share of the body.
    const float m = std::max(sprungMass, 1.0f);
    float v = vLong, vl = vLat;
    float fx0, fy0, fx1, fy1;
    forces(omega, v, vl, &fx0, &fy0);
    // Slopes are measured by nudging each input slightly, with a step that grows with its size.
    // The clamps below keep only the sign that resists motion, so the implicit divisors stay
    // positive past the curve's peak, where the raw slope flips.
    float dw = 1e-3f * std::max(1.0f, std::fabs(omega)), dv = 1e-3f * std::max(1.0f, std::fabs(v));
    forces(omega + dw, v, vl, &fx1, &fy1);
    const float dFdw = std::max(0.0f, (fx1 - fx0) / dw);
    forces(omega, v + dv, vl, &fx1, &fy1);
    const float dFdv = std::min(0.0f, (fx1 - fx0) / dv);
    forces(omega, v, vl + dv, &fx1, &fy1);
    const float dGdv = std::min(0.0f, (fy1 - fy0) / dv);
    const float b = m / h;
    // Solving the substep for its end velocity scales the force by b / (b - slope). With slopes at
    // or below zero this factor lies between 0 and 1 and shrinks as the tyre gets stiffer. The
    // slopes are kept for all substeps; only the forces are evaluated again.
    const float kx = b / (b - dFdv), ky = b / (b - dGdv);

    float sumX = 0, sumY = 0;
    for (int k = 0; k < kSpinSubsteps; ++k) {
        // Rolling resistance fades in with surface speed, reaching full size at kMinSlipSpeed, so
        // it does not flip back and forth around zero spin.
        float roll = rollingResistance * std::max(fz, 0.0f) * r * Clamp(omega * r / kMinSlipSpeed, -1, 1);
        float denom = inertia + h * (r * kx * dFdw + damping);
        // The tyre's reaction and the damping appear in the divisor too, which makes the new spin
        // implicit in both.
        float w1 = omega + h * (motorTorque - r * kx * fx0 - damping * omega - roll) / denom;
        // Braking is applied last as a limit on change, so it can stop the wheel but not reverse
        // it: a brake step of 3 rad/s turns a spin of 5 into 2 and a spin of 2 into exactly 0. The
        // standstill hold relies on that exact zero.
        float brake = h * std::max(brakeTorque, 0.0f) / denom;
        if (brake >= std::fabs(w1))
            w1 = 0;
        else
            w1 -= std::copysign(brake, w1);
        // The force must match the spin just solved, hence the slope term for the change in omega.
        float fx = kx * (fx0 + dFdw * (w1 - omega));
        float fy = ky * fy0;
        omega = w1;
        // Only local copies of the contact speed move here. The body itself receives the average
        // force, which over the whole dt has the same impulse as the substeps.
        v += h * fx / m;
        vl += h * fy / m;
        sumX += fx;
        sumY += fy;
        forces(omega, v, vl, &fx0, &fy0);
    }
    *fxOut = sumX / kSpinSubsteps;
    *fyOut = sumY / kSpinSubsteps;
    *slipRatioOut = slipRatio(omega, vLong);
    *slipAngleOut = slipAngle(vLong, vLat);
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
    // The ray reaches the tyre's bottom at full extension, and leaves out the wheel's own body so
    // that it does not hit the car.
    bool grounded = physics.Raycast(mount, -up, travel + r, &hit, &body);
    if (!grounded) {
        // Drop the hold, or the wheel would be pulled back to its old contact point after landing.
        anchored = false;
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

    // With radius 0.34 and travel 0.2, a hit at 0.44 m gives an extension of 0.1 and a compression
    // of 0.5. A hit at 0.30 m gives -0.04: the extension is clamped to 0 and the 0.04 m goes to
    // the bump stop.
    float ext = hit.distance - r;
    float bottomedOut = ext < 0 ? -ext : 0.0f;
    extension = Clamp(ext, 0, travel);
    compression = 1 - extension / travel;
    // At the target position and at rest only the weight share remains: 300 kg at 9.81 m/s² is
    // 2943 N. One centimetre more compression adds 350 N with the default spring.
    float compressed = travel - extension;

    Vec3 contactVelocity = body.GetPointVelocity(hit.point);
    Rigidbody* ground = hit.collider && hit.collider->proxy && hit.collider->proxy->body
                            ? hit.collider->proxy->body->rigidbody
                            : nullptr;
    // Slip and damping need the speed relative to what the wheel stands on, so that a car riding
    // on a moving body is not seen as sliding.
    if (ground) contactVelocity -= ground->GetPointVelocity(hit.point);
    float compressionSpeed = -Dot(contactVelocity, up);

    // The spring carries this wheel's share of the weight at its target position.
    float springForce = sprungMass * physics.Gravity().Length() +
                        suspensionSpring.spring * (compressed - Clamp01(suspensionSpring.targetPosition) * travel) +
                        suspensionSpring.damper * compressionSpeed;
    // Past the end of its travel the wheel hits the bump stop: stiff, and soaking up the blow.
    if (bottomedOut > 0)
        springForce +=
            suspensionSpring.spring * 10 * bottomedOut + suspensionSpring.damper * 3 * std::max(compressionSpeed, 0.0f);
    // The ground can push but not pull, so a fast rebound must not drag the body down.
    springForce = std::max(springForce, 0.0f);

    // Tyre frame on the ground.
    Vec3 n = hit.normal;
    float steer = steerAngle * Deg2Rad;
    Vec3 heading = rotation * Vec3{std::sin(steer), 0, std::cos(steer)};
    // Flatten the heading onto the ground so that tyre forces act along the surface. If it points
    // straight along the normal nothing is left, and the unsteered forward is tried.
    Vec3 fwd = ProjectOnPlane(heading, n).Normalized();
    if (fwd.SqrLength() == 0) fwd = ProjectOnPlane(rotation * Vec3::Forward(), n).Normalized();
    Vec3 side = Cross(n, fwd);
    float vLong = Dot(contactVelocity, fwd), vLat = Dot(contactVelocity, side);

    float fx, fy, slipRatio, slipAngle;
    // This also updates omega, so the code below sees the spin after motor and brake.
    CalculateTyre(dt, springForce, vLong, vLat, &fx, &fy, &slipRatio, &slipAngle);

    // At a standstill a slip law alone lets a car creep down a slope: hold the contact where it
    // stopped, on a stiff spring, until the tyre's grip gives (then it slides on the curves).
    float crawl = std::sqrt(vLong * vLong + vLat * vLat);
    if (crawl < kHoldSpeed) {
        // Held means that the brake has fully stopped the wheel; otherwise only sideways motion is
        // held and the lengthwise tyre force stays.
        bool held = omega == 0 && brakeTorque > 0;
        if (!anchored) {
            anchor = hit.point;
            anchored = true;
        }
        float m = std::max(sprungMass, 1.0f);
        // Spring and damper for a mass on a spring, with a damping ratio of 0.8: a 300 kg share
        // gives k = 187500 N/m and c = 12000 N s/m.
        float k = m * kHoldFrequency * kHoldFrequency, c = 2 * 0.8f * m * kHoldFrequency;
        Vec3 off = hit.point - anchor;
        float hx = held ? -k * Dot(off, fwd) - c * vLong : fx;  // a rolling wheel keeps rolling
        float hy = -k * Dot(off, side) - c * vLat;
        float grip =
            springForce * std::max(gripMultiplier, 0.0f) * forwardFriction.extremumValue * forwardFriction.stiffness;
        // The hold replaces the tyre forces only while its combined pull fits within the grip.
        // Beyond that the anchor is released, the curve forces stand, and a later slow step
        // anchors at the new contact point.
        if (hx * hx + hy * hy <= grip * grip) {
            fx = hx;
            fy = hy;
        } else {
            anchored = false;
        }
        // Without this, braking after a slow roll would pull the car back to where the roll began.
        if (!held) anchor += fwd * Dot(off, fwd);  // rolling moves the hold along with the wheel
    } else {
        anchored = false;
    }

    Vec3 force = up * springForce + fwd * fx + side * fy;
    // Raising the point shortens the arm to a centre of mass above it, so tyre forces roll and
    // pitch the body less.
    Vec3 at = hit.point + up * forceAppPointDistance;
    body.AddForceAtPosition(force, at);
    // The ground gets the opposite force, so a dynamic body under the wheel is pressed down and
    // pushed back.
    if (ground && !ground->isKinematic) ground->AddForceAtPosition(-force, hit.point);

    isGrounded = true;
    rpm = omega * 60.0f / (2 * Pi);
    // Wrapping keeps the angle within one turn, so it does not lose precision on long drives.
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
