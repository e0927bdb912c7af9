/*
 * Drives a four-wheeled car through its WheelColliders. GetInput stores the pedals and steering,
 * and FixedUpdate turns the stored pedal into grip, drag, motor torque and brake torque. Engine
 * speed and gear are worked out at the end of that step, so the torque uses the values of the step
 * before. The pedal is one signed number: along the direction of travel it drives, against it it
 * brakes, so holding it back first slows the car and then reverses it. Until _start is set the
 * wheels stay locked.
 */
#include "game/race/CarEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/WheelEffects.h"

using namespace eng;

CARSHOP_COMPONENT(CarEngine) {
    t.Field("_suspensionRange", &CarEngine::_suspensionRange)
        .Field("_suspensionDamper", &CarEngine::_suspensionDamper)
        .Field("_suspensionTarget", &CarEngine::_suspensionTarget)
        .Field("_suspensionSpringFront", &CarEngine::_suspensionSpringFront)
        .Field("_suspensionSpringRear", &CarEngine::_suspensionSpringRear)
        .Field("_slipfactor", &CarEngine::_slipfactor)
        .Field("_antiRollFront", &CarEngine::_antiRollFront)
        .Field("_antiRollRear", &CarEngine::_antiRollRear)
        .Field("_forceAppPointDistance", &CarEngine::_forceAppPointDistance)
        .Field("_FRWheel", &CarEngine::_FRWheel)
        .Field("_FLWheel", &CarEngine::_FLWheel)
        .Field("_RRWheel", &CarEngine::_RRWheel)
        .Field("_RLWheel", &CarEngine::_RLWheel)
        .Field("_wheelColliders", &CarEngine::_wheelColliders)
        .Field("_wheelEffects", &CarEngine::_wheelEffects)
        .Field("_maximumTurn", &CarEngine::_maximumTurn)
        .Field("_isPlayer", &CarEngine::_isPlayer)
        .Field("_engineTorqueCurve", &CarEngine::_engineTorqueCurve)
        .Field("_transmissionEfficiency", &CarEngine::_transmissionEfficiency)
        .Field("_gearRatios", &CarEngine::_gearRatios)
        .Field("_autoRPMChangeUp", &CarEngine::_autoRPMChangeUp)
        .Field("_autoRPMChangeDown", &CarEngine::_autoRPMChangeDown)
        .Field("_diffRatio", &CarEngine::_diffRatio)
        .Field("_brakeTorque", &CarEngine::_brakeTorque)
        .Field("_coefEngineBraking", &CarEngine::_coefEngineBraking)
        .Field("_tractionControl", &CarEngine::_tractionControl)
        .Field("_tractionControlStep", &CarEngine::_tractionControlStep)
        .Field("_tractionControlSlip", &CarEngine::_tractionControlSlip)
        .Field("_tractionScale", &CarEngine::_tractionScale)
        .Field("_frontalArea", &CarEngine::_frontalArea)
        .Field("_sideAreaMultiplier", &CarEngine::_sideAreaMultiplier)
        .Field("_coefDrag", &CarEngine::_coefDrag)
        .Field("_speedNeedle", &CarEngine::_speedNeedle)
        .Field("_rpmNeedle", &CarEngine::_rpmNeedle)
        .Field("_speedNeedleMinAngle", &CarEngine::_speedNeedleMinAngle)
        .Field("_speedNeedleMaxAngle", &CarEngine::_speedNeedleMaxAngle)
        .Field("_rpmNeedleMinAngle", &CarEngine::_rpmNeedleMinAngle)
        .Field("_rpmNeedleMaxAngle", &CarEngine::_rpmNeedleMaxAngle)
        .Field("_NeedleSmoothing", &CarEngine::_NeedleSmoothing)
        .Field("_steeringWheel", &CarEngine::_steeringWheel)
        .Field("_brakeLights", &CarEngine::_brakeLights)
        .Field("_reverseLights", &CarEngine::_reverseLights)
        .Field("interiorActive", &CarEngine::interiorActive)
        .Field("speedType", &CarEngine::speedType)
        .Field("speedTypeMPH", &CarEngine::speedTypeMPH)
        .Field("_topSpeed", &CarEngine::_topSpeed)
        .Field("_start", &CarEngine::_start)
        .Field("_centerOfMass", &CarEngine::_centerOfMass)
        .Field("_controllerThrottle", &CarEngine::_controllerThrottle)
        .Field("_throttle", &CarEngine::_throttle)
        .Field("_steer", &CarEngine::_steer)
        .Field("_gearChange", &CarEngine::_gearChange)
        .Field("_rpm", &CarEngine::_rpm)
        .Field("_currentGear", &CarEngine::_currentGear)
        .Field("_isSlipping", &CarEngine::_isSlipping)
        .Field("BrakeInput", &CarEngine::BrakeInput)
        .Field("Revs", &CarEngine::Revs);
}

namespace {
constexpr float kMpsToMph = 2.2369363f;
constexpr float kMpsToKph = 3.6f;
// Sign as the driving rules read it: zero counts as forward.
float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
}  // namespace

// Looked up on first use and kept; while no body is found, each call tries again and callers must
// cope with null.
Rigidbody* CarEngine::Body() const {
    if (!body) body = GetObject().GetComponent<Rigidbody>();
    return body.Get();
}

// The order is a rule for the whole class: 0 front right, 1 front left, 2 rear right, 3 rear left.
// A short list leaves null entries, so callers test each wheel.
std::array<WheelCollider*, 4> CarEngine::Wheels() const {
    std::array<WheelCollider*, 4> out{};
    for (size_t k = 0; k < 4 && k < _wheelColliders.size(); ++k) out[k] = _wheelColliders[k].Get();
    return out;
}

// Signed speed along the car's nose: negative in reverse and near zero in a pure sideways slide,
// unlike CurrentSpeed, which takes the full length of the velocity.
float CarEngine::GetCurrentMPS() const {
    Rigidbody* rb = Body();
    return rb ? Dot(rb->Velocity(), GetObject().Forward()) : 0.0f;
}
float CarEngine::GetCurrentMPH() const { return GetCurrentMPS() * kMpsToMph; }
float CarEngine::GetCurrentKPH() const { return GetCurrentMPS() * kMpsToKph; }
float CarEngine::CurrentSpeed() const {
    Rigidbody* rb = Body();
    return rb ? rb->Velocity().Length() * kMpsToMph : 0.0f;
}
// Before the start the wheels are locked and _rpm is not updated, so the pedal stands in for it:
// half throttle reads 2250.
float CarEngine::GetCurrentRPM() const { return _start ? _rpm : std::max(_controllerThrottle, 0.0f) * 4500.0f; }

float CarEngine::SteeringLimit() const {
    float speed = CurrentSpeed();
    // At a standstill the division gives no limit at all: the full lock.
    float limit = speed > 0 ? _maximumTurn / speed * 10.0f : _maximumTurn;
    // With _maximumTurn at 30, 20 mph gives 15 degrees, while 5 mph gives 60, which is over the
    // cut and falls back to 30. Cars not driven by the player keep the full lock at any speed.
    if (limit > 30 || !_isPlayer) limit = _maximumTurn;
    return limit;
}

// Reads the curve as points of rpm (x) and torque (y), joined by straight lines and flat beyond
// both ends. Points (1000, 200) and (3000, 300) give 250 at 2000 rpm. The points must be in rising
// order of x, as the first one at or above rpm ends the search.
float CarEngine::TorqueAt(float rpm) const {
    const auto& c = _engineTorqueCurve;
    if (c.empty()) return 0;
    if (rpm <= c.front().x) return c.front().y;
    for (size_t k = 1; k < c.size(); ++k)
        if (rpm <= c[k].x) {
            float span = c[k].x - c[k - 1].x;
            float t = span > 0 ? (rpm - c[k - 1].x) / span : 1.0f;
            return Lerp(c[k - 1].y, c[k].y, t);
        }
    return c.back().y;
}

// Holds for one UpdateFriction, which clears the flag, so a caller that wants a lasting effect
// must call this again before each step.
void CarEngine::OverrideSidewaysStiffness(float stiffness) {
    sidewaysOverride = true;
    sidewaysOverrideStiffness = stiffness;
}

void CarEngine::Start() {
    // The needles' resting angles are the zero that UpdateNeedles adds its sweep to, so they must
    // be read before the needles first move.
    if (Object* n = _speedNeedle.Get()) speedNeedleStart = n->LocalEulerAngles().z;
    if (Object* n = _rpmNeedle.Get()) rpmNeedleStart = n->LocalEulerAngles().z;
    if (Object* l = _reverseLights.Get()) l->SetActive(false);
    if (Object* l = _brakeLights.Get()) l->SetActive(false);
    _tractionScale = 1;
    if (Object* com = _centerOfMass.Get())
        if (Rigidbody* rb = Body()) rb->centerOfMass = com->LocalPosition();
    _forwardsWFC = {0.4f, 1, 0.8f, 0.55f, 1};
    _sidewaysWFC = {0.11f, 1, 2.5f, 0.55f, 0.75f};
    _brakeWFC = {1.1f, 1.5f, 2, 0.65f, 1};
    // Kept apart because UpdateFriction rewrites the curve's stiffness each step and needs the
    // starting value as its upper limit.
    _cachedForwardsStiffness = _forwardsWFC.stiffness;
    const Ref<Object> models[4] = {_FRWheel, _FLWheel, _RRWheel, _RLWheel};
    // The models' own rotations are saved before GetInput first overwrites them with the
    // colliders' poses.
    for (int k = 0; k < 4; ++k)
        if (Object* m = models[k].Get()) wheelModelRotations[k] = m->LocalRotation();
    // Has to follow the friction curves above, since it hands them to the wheels.
    SetupWheels();
    speedTypeMPH = speedType == SpeedType::MPH;
}

void CarEngine::SetupWheels() {
    auto wheels = Wheels();
    for (int k = 0; k < 4; ++k) {
        WheelCollider* w = wheels[k];
        if (!w) continue;
        w->suspensionDistance = _suspensionRange;
        // Wheels 2 and 3 are the rear axle.
        w->suspensionSpring.spring = k >= 2 ? _suspensionSpringRear : _suspensionSpringFront;
        w->suspensionSpring.damper = _suspensionDamper;
        w->suspensionSpring.targetPosition = _suspensionTarget;
        w->mass = 150;
        w->wheelDampingRate = 1.25f;
        w->forceAppPointDistance = _forceAppPointDistance;
        w->sidewaysFriction = _sidewaysWFC;
        w->forwardFriction = _forwardsWFC;
    }
}

void CarEngine::GetInput(float steering, float accel, float footbrake, float handbrake) {
    auto wheels = Wheels();
    const Ref<Object> models[4] = {_FRWheel, _FLWheel, _RRWheel, _RLWheel};
    for (int k = 0; k < 4; ++k) {
        Object* m = models[k].Get();
        if (!m || !wheels[k]) continue;
        Vec3 p;
        Quat q;
        wheels[k]->GetWorldPose(&p, &q);
        // The saved rotation is multiplied in after the collider's, so a model that was built
        // turned keeps its facing on the wheel.
        m->SetPositionAndRotation(p, q * wheelModelRotations[k]);
    }

    steering = Clamp(steering, -1, 1);
    _controllerThrottle = accel;
    // Flips the negative half of the pedal to 0..1: -0.6 becomes 0.6, and any forward pedal gives
    // 0. In this class it works the brake lights; the braking torque comes from _throttle in
    // UpdateBrakeTorque.
    BrakeInput = -Clamp(footbrake, -1, 0);
    (void)Clamp(handbrake, 0, 1);  // the race model has no handbrake

    _steer = steering * SteeringLimit();
    if (wheels[0]) wheels[0]->steerAngle = _steer;
    if (wheels[1]) wheels[1]->steerAngle = _steer;

    const float frontRpm = wheels[0] ? wheels[0]->rpm : 0.0f;
    // The front right wheel tells the direction. Once it rolls backwards, a pedal held back means
    // reversing, so the brake lights go out and the reverse lights come on.
    if (Object* l = _brakeLights.Get()) l->SetActive(BrakeInput != 0 && frontRpm > -0.01f);
    if (Object* l = _reverseLights.Get()) l->SetActive(frontRpm < 0);

    if (interiorActive == 1)
        if (Object* sw = _steeringWheel.Get()) {
            Vec3 e = sw->LocalEulerAngles();
            // Full steering turns the rim one and a half times the lock, against the sign of the
            // steering: a lock of 30 gives -45 degrees.
            Quat goal = Quat::Euler(e.x, e.y, -steering * _maximumTurn * 1.5f);
            sw->SetLocalRotation(Quat::Slerp(sw->LocalRotation(), goal, Time::DeltaTime() * 2.5f));
        }

    CheckWheelSpin();
}

// Runs below zero between shifts without harm, as FixedUpdate clamps it to 0..1 before use.
void CarEngine::Update() { _gearChange -= Time::DeltaTime(); }

void CarEngine::FixedUpdate() {
    Rigidbody* rb = Body();
    Vec3 relativeVelocity = rb ? GetObject().InverseTransformDirection(rb->Velocity()) : Vec3{};
    // Fades the pedal back in after an upshift, which sets _throttle to 0 and _gearChange to 0.5.
    // With the pedal at 1 the next step gives at least 0.5 and the one after at least 0.75. Once
    // _gearChange is down to 0 the pedal passes straight through.
    _throttle = Lerp(_controllerThrottle, _throttle, Clamp01(_gearChange));
    UpdateAntiRoll();
    if (_start) {
        UpdateFriction(relativeVelocity);
        UpdateResistance(relativeVelocity);
        UpdateMotorTorque();
        UpdateBrakeTorque(relativeVelocity);
        // Must come before UpdateGear, which shifts on the new _rpm and trims traction by the new
        // _forwardSlip.
        UpdateRevolutions();
        UpdateGear();
    } else {
        // Held on the grid: no drive, wheels locked.
        for (WheelCollider* w : Wheels())
            if (w) {
                w->motorTorque = 0;
                w->brakeTorque = _brakeTorque;
            }
    }
    if (interiorActive == 1) UpdateNeedles();
}

void CarEngine::UpdateAntiRoll() {
    Rigidbody* rb = Body();
    if (!rb) return;
    auto wheels = Wheels();
    const float stiffness[2] = {_antiRollFront, _antiRollRear};
    for (int axle = 0; axle < 2; ++axle) {
        WheelCollider* right = wheels[axle * 2];
        WheelCollider* left = wheels[axle * 2 + 1];
        if (!right || !left || stiffness[axle] <= 0) continue;
        // The bar twists by the difference in travel and lifts the loaded side; a wheel in the
        // air has nothing to push against.
        const float travelRight = right->isGrounded ? right->compression * right->suspensionDistance : 0.0f;
        const float travelLeft = left->isGrounded ? left->compression * left->suspensionDistance : 0.0f;
        // Positive when the left side is pressed in further. With 0.05 more travel on the left and
        // a stiffness of 5000, the left mount is pushed up by 250 and the right one down by 250,
        // so the pair adds roll but no net lift.
        const float force = (travelLeft - travelRight) * stiffness[axle];
        const Vec3 up = GetObject().Up();
        if (left->isGrounded) rb->AddForceAtPosition(up * force, left->MountPosition());
        if (right->isGrounded) rb->AddForceAtPosition(up * -force, right->MountPosition());
    }
}

void CarEngine::UpdateFriction(Vec3 relativeVelocity) {
    const float sidewaysStiffness = sidewaysOverride ? sidewaysOverrideStiffness : _slipfactor * 2.5f;
    // Used up here; the next step goes back to the _slipfactor value unless the override is set
    // again.
    sidewaysOverride = false;
    _sidewaysWFC.stiffness = sidewaysStiffness;
    _brakeWFC.stiffness = _slipfactor * 2.5f;
    const float lo = 0.25f * _cachedForwardsStiffness, hi = _cachedForwardsStiffness;
    const float gears = static_cast<float>(std::max<size_t>(_gearRatios.size(), 1));
    // Forward grip grows with the gear. From a starting stiffness of 1 and five gears, first gives
    // 0.25 + 0.75 * 0.2 = 0.4 and fifth gives 1. The gear count above is at least 1, so an empty
    // ratio list cannot divide by zero.
    _forwardsWFC.stiffness = Clamp(Lerp(lo, hi, (_currentGear + 1) / gears), lo, hi);
    // A released pedal counts as forward, so coasting ahead keeps the driving curve while rolling
    // backwards takes the braking one.
    const bool braking = Sign(_throttle) != Sign(relativeVelocity.z);
    for (WheelCollider* w : Wheels())
        if (w) {
            w->sidewaysFriction = _sidewaysWFC;
            w->forwardFriction = braking ? _brakeWFC : _forwardsWFC;
        }
}

void CarEngine::UpdateResistance(Vec3 v) {
    // Drag grows with the square of the speed on each axis. Multiplying by the absolute value
    // keeps the sign that a plain square would lose: -10 gives +100, still against the motion. The
    // velocity is in the car's own axes, hence the relative force.
    Vec3 drag{-v.x * std::fabs(v.x), -v.y * std::fabs(v.y), -v.z * std::fabs(v.z)};
    drag = drag * (0.5f * _coefDrag * _frontalArea * 1.2041f);
    drag.x *= _sideAreaMultiplier;
    drag.y *= _sideAreaMultiplier;
    if (Rigidbody* rb = Body()) rb->AddRelativeForce(drag);
}

void CarEngine::UpdateMotorTorque() {
    // The floor of 1000 lets a standing car, whose _rpm is 0, draw torque to pull away. The
    // absolute value does the same job for reversing, where _rpm is negative.
    float rpm = Clamp(std::max(std::fabs(_rpm), 1000.0f), 1000, 5500);
    float ratio = At(_gearRatios, _currentGear);
    // There is no reverse gear: a negative _throttle makes the torque negative and the car backs
    // up in the gear it has. Each wheel gets the whole figure, not a quarter of it.
    float torque = TorqueAt(rpm) * _throttle * (_tractionControl ? _tractionScale : 1.0f) * ratio * _diffRatio *
                   _transmissionEfficiency;
    auto wheels = Wheels();
    for (WheelCollider* w : wheels)
        if (w) w->motorTorque = torque;
    if (Object* l = _reverseLights.Get()) l->SetActive(wheels[0] && wheels[0]->rpm < 0);
}

void CarEngine::UpdateBrakeTorque(Vec3 relativeVelocity) {
    float brake = 0;
    // Brakes when pedal and motion disagree. Under 0.01 m/s there is no brake, so a pedal held
    // back can start the car rolling the other way; from then on the signs agree and it drives.
    if (std::fabs(relativeVelocity.z) >= 0.01f && Sign(_throttle) != Sign(relativeVelocity.z))
        brake = _brakeTorque * std::fabs(_throttle) + _coefEngineBraking * _rpm / 60.0f;
    for (WheelCollider* w : Wheels())
        if (w) w->brakeTorque = std::max(brake, 0.0f);
}

void CarEngine::UpdateRevolutions() {
    auto wheels = Wheels();
    float wheelRpm = wheels[3] ? wheels[3]->rpm : 0.0f;
    // Engine speed follows the rear left wheel alone: 300 rpm there, a ratio of 2 and a _diffRatio
    // of 4 give 2400.
    _rpm = wheelRpm * At(_gearRatios, _currentGear) * _diffRatio;
    _isSlipping = false;
    for (int k = 0; k < 4; ++k) {
        WheelCollider* w = wheels[k];
        if (!w) continue;
        _forwardSlip = w->ForwardSlip();
        _sidewaysSlip = w->SidewaysSlip();
        // Front wheels are judged by forward slip, rear ones by sideways slip. The loop stops at
        // the first that slips, so _forwardSlip and _sidewaysSlip keep that wheel's values, or
        // those of the last wheel present if none slips. Traction control in UpdateGear reads
        // them.
        if ((k < 2 && std::fabs(_forwardSlip) > 0.3f) || (k >= 2 && std::fabs(_sidewaysSlip) > 0.15f)) {
            _isSlipping = true;
            break;
        }
    }
}

void CarEngine::UpdateGear() {
    // The highest gear the ratios offer, and never past the sixth.
    const int top = std::min(static_cast<int>(_gearRatios.size()), 6) - 1;
    // The speed is signed, so reversing at any pace stays in the first gear, index 0.
    if (GetCurrentMPH() < 5) {
        _currentGear = 0;
    } else if (_currentGear >= 1) {
        // A downshift clears _gearChange, so the pedal is not held back as it is after an upshift.
        if (_rpm < _autoRPMChangeDown) {
            --_currentGear;
            _gearChange = 0;
        }
        // The two limits need a wide gap. Changing up at 5000 rpm from a ratio of 3 to one of 2
        // drops the engine to about 3333, and a _autoRPMChangeDown above that would send it
        // straight back down.
        if (_currentGear < top && _currentGear <= 4 && _rpm > _autoRPMChangeUp) {
            ++_currentGear;
            _gearChange = 0.5f;
            _throttle = 0;
        }
    } else if (_rpm > _autoRPMChangeUp && top >= 1) {
        _currentGear = 1;
        _gearChange = 0.5f;
        _throttle = 0;
    }
    if (_tractionControl) {
        // Moves the torque share by one step at a time and keeps it within 0..1: with a step of
        // 0.1, ten slipping steps in a row cut the drive from full to nothing, and ten without
        // slip restore it. UpdateMotorTorque applies it in the next step.
        if (std::fabs(_forwardSlip) > _tractionControlSlip)
            _tractionScale = std::max(_tractionScale - _tractionControlStep, 0.0f);
        else
            _tractionScale = std::min(_tractionScale + _tractionControlStep, 1.0f);
    }
    // Not clamped: 2500 rpm reads 0.5, values over 5000 pass 1, and reversing gives a negative
    // figure.
    Revs = _rpm / 5000.0f;
}

void CarEngine::UpdateNeedles() {
    const float dt = Time::FixedDeltaTime();
    float speed = speedTypeMPH ? GetCurrentMPH() : GetCurrentKPH();
    if (Object* n = _speedNeedle.Get()) {
        Vec3 e = n->LocalEulerAngles();
        // A speed of 100 stands a quarter of the way along the sweep, in either unit; 400 and
        // above is the end stop, and reversing rests at the minimum.
        float goal = speedNeedleStart + Lerp(_speedNeedleMinAngle, _speedNeedleMaxAngle, Clamp01(speed / 400.0f));
        // The remainder takes the short way round. A needle at 350 with a goal of 10 is -20 away,
        // not 340, so closing a tenth of the gap puts it at -8 instead of swinging it back through
        // the dial.
        n->SetLocalEulerAngles(
            {e.x, e.y, goal + (std::remainder(e.z - goal, 360.0f)) * (1 - Clamp01(dt * _NeedleSmoothing))});
    }
    if (Object* n = _rpmNeedle.Get()) {
        Vec3 e = n->LocalEulerAngles();
        // Halving _rpm puts the end of the sweep at 9000 rpm, and 4500 at its middle.
        float goal = rpmNeedleStart + Lerp(_rpmNeedleMinAngle, _rpmNeedleMaxAngle, Clamp01(_rpm * 0.5f / 4500.0f));
        n->SetLocalEulerAngles(
            {e.x, e.y, goal + (std::remainder(e.z - goal, 360.0f)) * (1 - Clamp01(dt * _NeedleSmoothing * 0.5f))});
    }
}

void CarEngine::CheckWheelSpin() {
    auto wheels = Wheels();
    for (size_t k = 0; k < 4 && k < _wheelEffects.size(); ++k) {
        WheelCollider* w = wheels[k];
        WheelEffects* fx = _wheelEffects[k].Get();
        if (!w || !fx) continue;
        // _slipfactor also scales the tyre stiffness in UpdateFriction, so raising it both adds
        // grip and delays the smoke.
        if (std::fabs(w->ForwardSlip()) >= _slipfactor || std::fabs(w->SidewaysSlip()) >= _slipfactor) {
            fx->EmitTyreSmoke();
            bool anyPlaying = false;
            for (auto& other : _wheelEffects)
                if (other && other->PlayingAudio()) anyPlaying = true;
            // One skid sound serves the whole car. When the wheel playing it grips again, its
            // sound stops, and another wheel still slipping can take over on its next check.
            if (!anyPlaying) fx->PlayAudio();
        } else {
            if (fx->PlayingAudio()) fx->StopAudio();
            fx->EndSkidTrail();
        }
    }
}
