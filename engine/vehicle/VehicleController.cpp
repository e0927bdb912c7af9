/*
 * Runs the car's physics step: it measures the body's motion, turns pedals and steering into wheel
 * torques and angles, then corrects the body's velocity, spin and air forces directly. FixedUpdate
 * fixes the order, because each stage reads what earlier ones left in members such as speed,
 * drifting, grounded and the pedal values, and in the motor and brake arrays. The previous-step
 * values kept for crash, yaw and travel direction are differences over one step, so they are
 * stored even when their helper does nothing. Sounds, off-road effects and body repair run once
 * per frame in Update instead.
 */
#include "engine/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/VehicleWheel.h"

namespace eng {

// Publishes members by string name. The string and the C++ member are separate, so renaming a
// member leaves the published name as it was, and data or bindings that use the name depend on the
// string. Results such as speed and drifting are listed beside the settings, but a value written
// to those two lasts only until ReadState computes them again. A member that is not listed, such
// as targetGear or throttle, cannot be reached through this table.
CARSHOP_COMPONENT(VehicleController) {
    t.Field("chassis", &VehicleController::chassis)
        .Field("frontLeftWheel", &VehicleController::frontLeftWheel)
        .Field("frontRightWheel", &VehicleController::frontRightWheel)
        .Field("rearLeftWheel", &VehicleController::rearLeftWheel)
        .Field("rearRightWheel", &VehicleController::rearRightWheel)
        .Field("gasInput", &VehicleController::gasInput)
        .Field("brakeInput", &VehicleController::brakeInput)
        .Field("steerInput", &VehicleController::steerInput)
        .Field("handbrakeInput", &VehicleController::handbrakeInput)
        .Field("boostInput", &VehicleController::boostInput)
        .Field("canControl", &VehicleController::canControl)
        .Field("engineTorque", &VehicleController::engineTorque)
        .Field("torqueScale", &VehicleController::torqueScale)
        .Field("torqueCurve", &VehicleController::torqueCurve)
        .Field("minEngineRPM", &VehicleController::minEngineRPM)
        .Field("maxEngineRPM", &VehicleController::maxEngineRPM)
        .Field("launchRPM", &VehicleController::launchRPM)
        .Field("maxSpeed", &VehicleController::maxSpeed)
        .Field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
        .Field("gearRatios", &VehicleController::gearRatios)
        .Field("reverseGearRatio", &VehicleController::reverseGearRatio)
        .Field("finalDriveRatio", &VehicleController::finalDriveRatio)
        .Field("drivetrainEfficiency", &VehicleController::drivetrainEfficiency)
        .Field("engineBraking", &VehicleController::engineBraking)
        .Field("wheelDrive", &VehicleController::wheelDrive)
        .Field("automaticGear", &VehicleController::automaticGear)
        .Field("gearShiftingDelay", &VehicleController::gearShiftingDelay)
        .Field("gearShiftUpRPM", &VehicleController::gearShiftUpRPM)
        .Field("gearShiftDownRPM", &VehicleController::gearShiftDownRPM)
        .Field("useTurbo", &VehicleController::useTurbo)
        .Field("turboMultiplier", &VehicleController::turboMultiplier)
        .Field("useNOS", &VehicleController::useNOS)
        .Field("NoS", &VehicleController::NoS)
        .Field("nosConsumption", &VehicleController::nosConsumption)
        .Field("nosSpeedBonus", &VehicleController::nosSpeedBonus)
        .Field("brakeTorque", &VehicleController::brakeTorque)
        .Field("rearBrakeBalance", &VehicleController::rearBrakeBalance)
        .Field("handbrakeTorque", &VehicleController::handbrakeTorque)
        .Field("tyreGrip", &VehicleController::tyreGrip)
        .Field("loadSensitivity", &VehicleController::loadSensitivity)
        .Field("steerAngle", &VehicleController::steerAngle)
        .Field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle)
        .Field("highSpeedSteerAngleAtSpeed", &VehicleController::highSpeedSteerAngleAtSpeed)
        .Field("fullLockSpeed", &VehicleController::fullLockSpeed)
        .Field("leastSteerAngle", &VehicleController::leastSteerAngle)
        .Field("townSpeed", &VehicleController::townSpeed)
        .Field("steerSpeed", &VehicleController::steerSpeed)
        .Field("ABS", &VehicleController::ABS)
        .Field("ESP", &VehicleController::ESP)
        .Field("TCS", &VehicleController::TCS)
        .Field("espThreshold", &VehicleController::espThreshold)
        .Field("espStrength", &VehicleController::espStrength)
        .Field("tcsThreshold", &VehicleController::tcsThreshold)
        .Field("steeringHelper", &VehicleController::steeringHelper)
        .Field("steerHelperStrength", &VehicleController::steerHelperStrength)
        .Field("tractionHelper", &VehicleController::tractionHelper)
        .Field("tractionHelperStrength", &VehicleController::tractionHelperStrength)
        .Field("balancedDrag", &VehicleController::balancedDrag)
        .Field("aerodynamicDrag", &VehicleController::aerodynamicDrag)
        .Field("downforce", &VehicleController::downforce)
        .Field("airborneDownforce", &VehicleController::airborneDownforce)
        .Field("dontApplyDownforce", &VehicleController::dontApplyDownforce)
        .Field("driftMode", &VehicleController::driftMode)
        .Field("driftAngleThreshold", &VehicleController::driftAngleThreshold)
        .Field("driftMinSpeed", &VehicleController::driftMinSpeed)
        .Field("driftAssist", &VehicleController::driftAssist)
        .Field("driftAssistAngle", &VehicleController::driftAssistAngle)
        .Field("engineSoundSource", &VehicleController::engineSoundSource)
        .Field("minEngineSoundPitch", &VehicleController::minEngineSoundPitch)
        .Field("maxEngineSoundPitch", &VehicleController::maxEngineSoundPitch)
        .Field("minEngineSoundVolume", &VehicleController::minEngineSoundVolume)
        .Field("maxEngineSoundVolume", &VehicleController::maxEngineSoundVolume)
        .Field("skidClip", &VehicleController::skidClip)
        .Field("defaultOffroadParticleObject", &VehicleController::defaultOffroadParticleObject)
        .Field("defaultOffroadParticleSystem", &VehicleController::defaultOffroadParticleSystem)
        .Field("defaultOffroadParticleMaterial", &VehicleController::defaultOffroadParticleMaterial)
        .Field("offroadAudioSource", &VehicleController::offroadAudioSource)
        .Field("burnedTires", &VehicleController::burnedTires)
        .Field("rimSparkleClip", &VehicleController::rimSparkleClip)
        .Field("onCrash", &VehicleController::onCrash)
        .Field("reportCrashes", &VehicleController::reportCrashes)
        .Field("crashSpeedDrop", &VehicleController::crashSpeedDrop)
        .Field("crashRearmChange", &VehicleController::crashRearmChange)
        .Field("useDamage", &VehicleController::useDamage)
        .Field("damageThreshold", &VehicleController::damageThreshold)
        .Field("damageRadius", &VehicleController::damageRadius)
        .Field("maximumDamage", &VehicleController::maximumDamage)
        .Field("damageMultiplier", &VehicleController::damageMultiplier)
        .Field("repairSpeed", &VehicleController::repairSpeed)
        .Field("repairNow", &VehicleController::repairNow)
        .Field("mileMultiplier", &VehicleController::mileMultiplier)
        .Field("resetingCar", &VehicleController::resetingCar)
        .Field("restartingCar", &VehicleController::restartingCar)
        .Field("speed", &VehicleController::speed)
        .Field("forwardSpeed", &VehicleController::forwardSpeed)
        .Field("engineRPM", &VehicleController::engineRPM)
        .Field("direction", &VehicleController::direction)
        .Field("currentGear", &VehicleController::currentGear)
        .Field("changingGear", &VehicleController::changingGear)
        .Field("drifting", &VehicleController::drifting)
        .Field("driftAngle", &VehicleController::driftAngle)
        .Field("grounded", &VehicleController::grounded)
        .Field("boosting", &VehicleController::boosting)
        .Field("absActive", &VehicleController::absActive)
        .Field("espActive", &VehicleController::espActive)
        .Field("tcsActive", &VehicleController::tcsActive)
        .Field("onOffroad", &VehicleController::onOffroad)
        .Field("crashCount", &VehicleController::crashCount)
        .Field("lastCrashSize", &VehicleController::lastCrashSize)
        .Field("damaged", &VehicleController::damaged)
        .Field("dragCoefficient", &VehicleController::dragCoefficient)
        .Method("ChangeGear", &VehicleController::ChangeGear)
        .Method("GearUp", &VehicleController::GearUp)
        .Method("GearDown", &VehicleController::GearDown)
        .Method("RefreshWheelFriction", &VehicleController::RefreshWheelFriction)
        .Method("SetDriftMode", &VehicleController::SetDriftMode)
        .Method("RepairCar", &VehicleController::RepairCar);
}

// The slot order is a contract: the motor, brake, absGain and tcsGain arrays use the same indices,
// and ApplyBrakes takes 0 and 1 as the front axle and 2 and 3 as the rear. Slots may be null, so
// callers test each one before use.
std::array<VehicleWheel*, 4> VehicleController::Wheels() const {
    return {frontLeftWheel.Get(), frontRightWheel.Get(), rearLeftWheel.Get(), rearRightWheel.Get()};
}

// For callers that cannot go on without the wheel: an empty slot ends in ThrowMissing with the
// index in its message, where Wheels would hand back the null.
VehicleWheel* VehicleController::Wheel(int index) const {
    auto w = Wheels();
    VehicleWheel* p = At(w, index);
    if (!p) ThrowMissing("wheel " + std::to_string(index) + " of the vehicle controller is not set");
    return p;
}

// A missing wheel or one without a collider counts as off the ground. Callers compare the result
// with fixed numbers (2 for drifting and the steering helper, 3 for ESP), so a car with fewer
// wheels reaches those limits less easily.
int VehicleController::GroundedWheels() const {
    int n = 0;
    for (VehicleWheel* w : Wheels())
        if (w && w->Collider() && w->Collider()->isGrounded) ++n;
    return n;
}

Rigidbody* VehicleController::Body() const { return body.Get(); }

void VehicleController::Awake() {
    body = GetObject().GetComponent<Rigidbody>();
    // A curve set beforehand is kept. The default peaks at 0.6 of maxEngineRPM, which is 4200 rpm
    // with a 7000 rpm engine, and falls to 0.74 of the peak torque at the limit.
    if (torqueCurve.empty())
        torqueCurve = {{0.0f, 0.62f},  {0.2f, 0.75f}, {0.45f, 0.95f}, {0.6f, 1.0f},
                       {0.78f, 0.96f}, {0.9f, 0.86f}, {1.0f, 0.74f}};
    if (!chassis) chassis = &GetObject();
    engineRPM = minEngineRPM;
}

void VehicleController::Start() {
    // Wheelbase from the axles, for the yaw the steering asks for.
    auto w = Wheels();
    // Only the left side is measured, along the car's own z axis: mounts at 1.35 and -1.25 give
    // 2.6. ESP divides by the wheelbase, hence the floor of 0.5. Without both colliders the
    // member's initial value stays.
    if (w[0] && w[2] && w[0]->Collider() && w[2]->Collider()) {
        Object& o = GetObject();
        float zf = o.InverseTransformPoint(w[0]->Collider()->MountPosition()).z;
        float zr = o.InverseTransformPoint(w[2]->Collider()->MountPosition()).z;
        wheelbase = std::max(0.5f, std::fabs(zf - zr));
    }
    for (VehicleWheel* v : w)
        if (v) v->TakeDefaults();
}

// Forgets the last speed and yaw, so that a car stopped, moved or turned while disabled does not
// report a crash or have its velocity swung on the first step. The first step after enabling only
// records new values.
void VehicleController::OnEnable() {
    hasPreviousSpeed = false;
    hasPreviousYaw = false;
}

// FixedUpdate rewrites the wheel torques on each run, so the holding torques set here last until
// the component is enabled and steps again.
void VehicleController::OnDisable() { HoldCar(); }

void VehicleController::RefreshWheelFriction() {
    for (VehicleWheel* w : Wheels())
        if (w) w->RefreshWheelFriction();
}

// The flag must change before the refresh, since the wheels choose their friction from it. Writing
// driftMode directly switches SteerLock and DriftAssist at the next step but leaves the tyres on
// their old friction until RefreshWheelFriction is called.
void VehicleController::SetDriftMode(bool on) {
    driftMode = on;
    RefreshWheelFriction();
}

void VehicleController::FixedUpdate() {
    Rigidbody* rb = body.Get();
    if (!rb) return;
    float dt = GetWorld().Clock().fixedDeltaTime;
    // Comes first because steering, brakes and both helpers below use the speed and drift state of
    // this step.
    ReadState(*rb, dt);
    TrackGround();
    ReportCrash(*rb);

    // Pedals: in reverse the brake pedal drives and the gas pedal brakes (automatic gearbox).
    bool control = canControl;
    float gas = control ? Clamp01(gasInput) : 0.0f;
    float brk = control ? Clamp01(brakeInput) : 0.0f;
    // With the automatic gearbox in reverse, a full brake pedal and no gas become pedalGas 1 and
    // pedalBrake 0, so the same pedal that stopped the car backs it up. A manual gearbox keeps the
    // pedals as they are. Without control both are 0 here, and ApplyBrakes puts the full brake
    // torque on at its end.
    bool swap = automaticGear && direction < 0;
    pedalGas = swap ? brk : gas;
    pedalBrake = swap ? gas : brk;

    UpdateGearbox(dt);
    // Both arrays start at zero and are only handed to the colliders after all stages have run.
    // UpdateEngine comes before ApplyBrakes, which cuts motor torque for the handbrake, ESP and
    // traction control; ApplySteering also comes before it, because ESP reads the front wheel's
    // new angle.
    std::array<float, 4> motor{}, brake{};
    UpdateEngine(dt, motor);
    ApplySteering(*rb);
    ApplyBrakes(*rb, brake, motor);

    auto wheels = Wheels();
    for (int i = 0; i < 4; ++i) {
        if (!wheels[i]) continue;
        WheelCollider* wc = wheels[i]->Collider();
        if (!wc) continue;
        wc->motorTorque = motor[i];
        wc->brakeTorque = brake[i];
    }
    // These two never act in the same step: SteerHelper needs drifting to be false and DriftAssist
    // needs it to be true.
    SteerHelper(*rb);
    DriftAssist(*rb, dt);
    ApplyAir(*rb);
}

void VehicleController::ReadState(Rigidbody& rb, float) {
    Object& o = GetObject();
    Vec3 v = rb.Velocity();
    speed = v.Length() * 3.6f;
    forwardSpeed = Dot(v, o.Forward()) * 3.6f;
    Vec3 local = o.InverseTransformDirection(v);
    float planar = std::sqrt(local.x * local.x + local.z * local.z);
    // The total speed includes falling, so the planar test keeps a car dropping almost straight
    // down from counting as a slide. Travelling backwards is not a drift either. Example: 3 m/s
    // sideways and 10 m/s forwards is 37.6 km/h and an angle of 16.7 degrees, a drift at the
    // default threshold of 12.
    if (speed > driftMinSpeed && local.z > 0 && planar > 0.1f && GroundedWheels() >= 2) {
        driftAngle = std::atan2(std::fabs(local.x), local.z) * Rad2Deg;
        drifting = driftAngle > driftAngleThreshold;
    } else {
        driftAngle = 0;
        drifting = false;
    }
}

// Between the two limits the state holds, so a car on one to three wheels stays landed or flying
// as it was, and bumps do not make it flicker.
void VehicleController::TrackGround() {
    int n = GroundedWheels();
    int total = 0;
    for (VehicleWheel* w : Wheels())
        if (w && w->Collider()) ++total;
    // With no colliders, zero wheels down would equal the total and the car would count as landed.
    if (total == 0) return;
    // Lands when every wheel is down, takes off when every wheel has left.
    if (!grounded && n == total)
        grounded = true;
    else if (grounded && n == 0)
        grounded = false;
}

// Compares horizontal speed with the last step, so a hard landing that only stops the fall is no
// crash. With the defaults, a step from 20 to 13 m/s reports 7 and disarms. A following loss of
// 4.5 stays silent and disarmed, while a loss of 1 arms the next report, so one long impact is
// counted once.
void VehicleController::ReportCrash(Rigidbody& rb) {
    Vec3 v = rb.Velocity();
    float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
    if (hasPreviousSpeed) {
        float change = horizontal - previousHorizontalSpeed;
        if (change < -crashSpeedDrop && crashArmed && reportCrashes) {
            crashArmed = false;
            // The size and the count are set before the callbacks run, so a handler that reads
            // them sees this crash.
            lastCrashSize = -change;
            ++crashCount;
            InvokeAll(onCrash, Value(lastCrashSize));
        }
        if (change > crashRearmChange) crashArmed = true;
    }
    previousHorizontalSpeed = horizontal;
    hasPreviousSpeed = true;
}

void VehicleController::ApplyAir(Rigidbody& rb) {
    Vec3 v = rb.Velocity();
    float s = v.Length();
    dragCoefficient = balancedDrag ? BalancedDrag(rb) : aerodynamicDrag;
    // Multiplying the velocity by its own length gives a force that grows with the square of the
    // speed and points against the travel: a coefficient of 0.38 at 30 m/s is 342 N.
    if (s > 0.01f) rb.AddForce(v * (-dragCoefficient * s));
    // Tests for any wheel down, whereas the push below follows the latched grounded state. A car
    // touching down on one to three wheels therefore gets both forces until all its wheels have
    // landed.
    if (GroundedWheels() > 0) rb.AddRelativeForce({0, -downforce * s * s, 0});
    // A flying car comes down faster than it would fall, pushed in its own axes.
    if (!grounded && !dontApplyDownforce) {
        float g = PhysicsWorld::Ensure(GetWorld()).Gravity().y;
        rb.AddRelativeForce({0, airborneDownforce * g, 0});
    }
}

void VehicleController::SteerHelper(Rigidbody& rb) {
    float yaw = GetObject().EulerAngles().y;
    if (hasPreviousYaw && steeringHelper && GroundedWheels() >= 2 && !drifting && handbrakeInput < 0.1f) {
        // Wraps the difference into -180 to 180, so crossing north is a small turn: from 359 to 1
        // degrees, -358 + 540 = 182, less 180 gives 2. The 540 keeps the left side of fmod
        // positive, as fmod keeps the sign of its input.
        float delta = std::fmod(yaw - previousYaw + 540.0f, 360.0f) - 180.0f;
        // The velocity follows part of the body's turn, so a car that grips keeps its line.
        if (std::fabs(delta) < 10) {
            // With a turn of 2 degrees and a strength of 0.3 the horizontal velocity swings 0.6
            // degrees about the world's up axis. Its length and the vertical speed stay the same.
            // A jump of 10 degrees or more in one step is left alone.
            Vec3 v = rb.Velocity();
            Vec3 turned = Quat::AngleAxis(delta * Clamp01(steerHelperStrength), Vec3::Up()) * Vec3{v.x, 0, v.z};
            rb.SetVelocity({turned.x, v.y, turned.z});
        }
    }
    previousYaw = yaw;
    hasPreviousYaw = true;
}

// Works on the yaw rate alone: it adds the turn of the path to a correction of the slide angle,
// then moves the body's spin part of the way there. Turning along with the path keeps the slide
// angle steady through a bend.
void VehicleController::DriftAssist(Rigidbody& rb, float dt) {
    Vec3 v = rb.Velocity();
    const float heading = std::atan2(v.x, v.z);
    const bool moving = v.x * v.x + v.z * v.z > 1;
    float travelTurn = 0;  // rad/s the path itself turns
    if (hasTravelHeading && moving && dt > 0)
        travelTurn = (std::fmod(heading - previousTravelHeading + 3 * Pi, 2 * Pi) - Pi) / dt;
    previousTravelHeading = heading;
    // Below 1 m/s the direction of travel means little, so the next step may not use it. Storing
    // it ahead of the early return keeps the difference one step long when the assist sets in.
    hasTravelHeading = moving;
    if (!driftMode || !drifting || driftAssist <= 0 || !canControl || GroundedWheels() < 2) return;
    // Signed slide: positive with the nose right of the travel, as a right-hand turn makes it.
    Vec3 local = GetObject().InverseTransformDirection(v);
    const float slide = std::atan2(-local.x, local.z);
    if (std::fabs(slide) > 100 * Deg2Rad) return;  // spun: the tyres alone now
    const float side = slide >= 0 ? 1.0f : -1.0f;
    const float into = Clamp(steerInput, -1, 1) * side;  // +1 steering into the slide, -1 against it
    // With 55 degrees set, steering fully into the slide asks for 55, centred for 27.5 and fully
    // against it for 0. The side factor makes left and right slides mirror each other.
    const float wanted = side * driftAssistAngle * Deg2Rad * 0.5f * (1 + into);
    constexpr float kClose = 3;  // 1/s: how fast the slide angle goes where the steering asks
    const float yawWanted = travelTurn + kClose * (wanted - slide);
    Vec3 w = rb.AngularVelocity();
    const Vec3 up = GetObject().Up();
    const float yaw = Dot(w, up);
    // Changes only the spin about the car's up axis, so pitch and roll are untouched. At a
    // driftAssist of 4 and a step of 0.02 s it closes 8 % of the gap; the cap of 1 prevents
    // overshoot with large values or long steps.
    rb.SetAngularVelocity(w + up * ((yawWanted - yaw) * std::min(1.0f, driftAssist * dt)));
}

void VehicleController::Update() {
    UpdateSounds();
    UpdateOffroad();
    UpdateRepair(GetWorld().Clock().deltaTime);
}

}  // namespace eng
