/*
 * Drives a computer car by turning a target object into the same inputs a player would give. Each
 * physics step picks a desired speed from the braking rule, shifts the aim point sideways, and
 * sends steering and pedal to CarEngine::GetInput. A collision with another car sets an avoidance
 * period that the following steps read. SetTarget supplies the target and starts the driving.
 */
#include "game/race/AiControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Noise.h"
#include "engine/math/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/CarEngine.h"

using namespace eng;

CARSHOP_COMPONENT(AiControl) {
    t.Field("_brakeCondition", &AiControl::_brakeCondition)
        .Field("_cautiousSpeedFactor", &AiControl::_cautiousSpeedFactor)
        .Field("_cautiousMaxAngle", &AiControl::_cautiousMaxAngle)
        .Field("_cautiousMaxDistance", &AiControl::_cautiousMaxDistance)
        .Field("_cautiousAngularVelocityFactor", &AiControl::_cautiousAngularVelocityFactor)
        .Field("_steerSensitivity", &AiControl::_steerSensitivity)
        .Field("_accelSensitivity", &AiControl::_accelSensitivity)
        .Field("_brakeSensitivity", &AiControl::_brakeSensitivity)
        .Field("_lateralWanderDistance", &AiControl::_lateralWanderDistance)
        .Field("_lateralWanderSpeed", &AiControl::_lateralWanderSpeed)
        .Field("_accelWanderAmount", &AiControl::_accelWanderAmount)
        .Field("_accelWanderSpeed", &AiControl::_accelWanderSpeed)
        .Field("_StopWhenTargetReached", &AiControl::_StopWhenTargetReached)
        .Field("_reachTargetThreshold", &AiControl::_reachTargetThreshold)
        .Field("_start", &AiControl::_start)
        .Field("_target", &AiControl::_target)
        .Field("desiredSpeed", &AiControl::desiredSpeed)
        .Method("SetTarget", &AiControl::SetTarget);
}

namespace {
// Also works with a above b, which the distance rule relies on: InverseLerp(100, 0, 25) gives
// 0.75. Equal ends give 0 rather than a division by zero.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float AngleBetween(Vec3 a, Vec3 b) {
    float d = std::sqrt(a.SqrLength() * b.SqrLength());
    if (d < 1e-12f) return 0;
    // Rounding can push the quotient just past 1, where acos would return NaN, hence the clamp.
    return std::acos(Clamp(Dot(a, b) / d, -1, 1)) * Rad2Deg;
}
}  // namespace

void AiControl::Awake() {
    // Each driver wanders on its own stretch of noise.
    randomPerlin = GlobalRandom().Value() * 100;
}

void AiControl::SetTarget(Object* target) {
    _target = target;
    // Also sets a driver going again after it stopped at its last target.
    _start = true;
}

void AiControl::FixedUpdate() {
    if (!car) car = GetObject().GetComponent<CarEngine>();
    CarEngine& engine = *car;
    Object* target = _target.Get();
    if (!target || !_start) {
        // Zeros are sent on purpose: the engine keeps its last inputs, so simply returning would
        // leave the old throttle on.
        engine.GetInput(0, 0, 0, 0);
        return;
    }
    Object& self = GetObject();
    Rigidbody* rb = engine.Body();
    const Vec3 velocity = rb ? rb->Velocity() : Vec3{};
    const float angularSpeed = rb ? rb->AngularVelocity().Length() : 0.0f;
    const float topSpeed = engine.GetTopSpeed();
    const float current = engine.CurrentSpeed();
    const double now = Time::GameTime();

    Vec3 heading = self.Forward();
    // At low speed the velocity gives a poor direction, so the nose of the car stands in until a
    // tenth of top speed is passed.
    if (current > topSpeed * 0.1f) heading = velocity;

    float desired = topSpeed;
    switch (_brakeCondition) {
        case BrakeCondition::NeverBrake:
            break;
        case BrakeCondition::TargetDirectionDiference: {
            float approaching = AngleBetween(target->Forward(), heading);
            float spinning = angularSpeed * _cautiousAngularVelocityFactor;
            // The larger of spin and bend angle decides. With a maximum angle of 50, a bend of 25
            // gives caution 0.5; at a top speed of 100 and a factor of 0.05 the desired speed is
            // then 52.5.
            float caution = InverseLerp(0, _cautiousMaxAngle, std::max(spinning, approaching));
            desired = Lerp(topSpeed, topSpeed * _cautiousSpeedFactor, caution);
            break;
        }
        case BrakeCondition::TargetDistance: {
            float distance = (target->Position() - self.Position()).Length();
            // Caution grows as the target gets nearer: nothing at _cautiousMaxDistance or beyond,
            // full at distance 0.
            float distanceCaution = InverseLerp(_cautiousMaxDistance, 0, distance);
            float spinning = angularSpeed * _cautiousAngularVelocityFactor;
            float caution = std::max(InverseLerp(0, _cautiousMaxAngle, spinning), distanceCaution);
            desired = Lerp(topSpeed, topSpeed * _cautiousSpeedFactor, caution);
            break;
        }
    }

    Vec3 offsetTarget = target->Position();
    if (now < avoidOtherCarTime) {
        desired *= avoidOtherCarSlowdown;
        offsetTarget += target->Right() * avoidPathOffset;
    } else {
        float wander = PerlinNoise(static_cast<float>(now) * _lateralWanderSpeed, randomPerlin);
        // Noise is mapped from 0..1 to -1..1 before scaling: 0.75 with a wander distance of 3
        // moves the aim 1.5 to the target's right.
        offsetTarget += target->Right() * ((wander * 2 - 1) * _lateralWanderDistance);
    }
    desiredSpeed = desired;

    float sensitivity = desired < current ? _brakeSensitivity : _accelSensitivity;
    // At the default sensitivities, 10 mph too slow gives 0.4 throttle, while 10 mph too fast
    // gives the full -1.
    float accel = Clamp((desired - current) * sensitivity, -1, 1);
    // Scales the pedal down by at most _accelWanderAmount for noise in 0..1: with 0.1 and noise
    // 0.5 the factor is 0.95.
    accel *= (1 - _accelWanderAmount) +
             PerlinNoise(static_cast<float>(now) * _accelWanderSpeed, randomPerlin) * _accelWanderAmount;

    Vec3 local = self.InverseTransformPoint(offsetTarget);
    // Zero is straight ahead and positive is to the right. At a sensitivity of 0.05, 20 degrees
    // already means full steering.
    float angle = std::atan2(local.x, local.z) * Rad2Deg;
    float steer = Clamp(angle * _steerSensitivity, -1, 1) * (current >= 0 ? 1.0f : -1.0f);

    // The same value goes in as throttle and footbrake; the engine takes the brake from its
    // negative part.
    engine.GetInput(steer, accel, accel, 0);

    // Measured to the shifted aim point, not to the target itself. Once cleared, the car idles
    // until _start is set again.
    if (_StopWhenTargetReached && local.Length() < _reachTargetThreshold) _start = false;
}

void AiControl::OnCollisionEnter(const Collision& collision) {
    Object* other = collision.object.Get();
    // The part that was hit may be a child of the car, so the parents are searched too; walls and
    // props are ignored.
    if (!other || !other->GetComponentInParent<CarEngine>()) return;
    Object& self = GetObject();
    avoidOtherCarTime = Time::GameTime() + 1;
    Vec3 local = self.InverseTransformPoint(other->Position());
    float otherAngle = std::atan2(local.x, local.z) * Rad2Deg;
    // A car in front halves the desired speed for the coming second, while one behind leaves it
    // alone.
    avoidOtherCarSlowdown = std::fabs(otherAngle) < 90 ? 0.5f : 1.0f;
    // Steers away from the other side: a car 30 degrees to the right gives an offset of -3 at the
    // default wander distance.
    avoidPathOffset = -_lateralWanderDistance * (otherAngle >= 0 ? 1.0f : -1.0f);
}
