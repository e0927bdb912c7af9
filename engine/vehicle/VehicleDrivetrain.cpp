// The engine, clutch, gearbox, turbo and nitro of VehicleController.
#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"

namespace eng {

namespace {
// Top gear reaches the rev limit this far above maxSpeed: the top speed falls just past the
// torque peak, where power is near its best and the thrust fades gently as the car nears it.
constexpr float kTopGearMargin = 1.2f;
constexpr float kTurboTorqueShare = 0.2f;
constexpr float kRpmResponse = 12;        // 1/s: how fast the engine follows its target
constexpr float kGovernorRange = 3;       // km/h over which the governor closes the throttle
constexpr float kGovernorMargin = 1.03f;  // drag holds the car at maxSpeed; the governor only stops a run downhill
constexpr float kRadPerSecToRPM = 60.0f / (2 * Pi);
}  // namespace

bool VehicleController::IsDriven(int slot) const {
    switch (wheelDrive) {
        case WheelDrive::FWD:
            return slot < 2;
        case WheelDrive::RWD:
            return slot >= 2;
        case WheelDrive::AWD:
            return true;
    }
    return true;
}

float VehicleController::WheelRadius() const {
    for (int i : {2, 3, 0, 1})
        if (VehicleWheel* w = Wheels()[i]; w && w->Collider()) return std::max(w->Collider()->radius, 0.05f);
    return 0.33f;
}

float VehicleController::FinalDrive() const {
    if (finalDriveRatio > 0) return finalDriveRatio;
    float top = gearRatios.empty() ? 1.0f : std::max(gearRatios.back(), 0.05f);
    float topSpeed = std::max(maxSpeed, 10.0f) * kTopGearMargin / 3.6f;  // m/s
    float wheelOmega = topSpeed / WheelRadius();
    return (maxEngineRPM / kRadPerSecToRPM) / (wheelOmega * top);
}

float VehicleController::DrivenWheelRPM() const {
    float sum = 0;
    int n = 0;
    auto wheels = Wheels();
    for (int i = 0; i < 4; ++i)
        if (wheels[i] && wheels[i]->Collider() && IsDriven(i)) {
            sum += wheels[i]->Collider()->rpm;
            ++n;
        }
    return n ? sum / n : 0.0f;
}

float VehicleController::TorqueAt(float rpm) const {
    const float peak = engineTorque * torqueScale;
    if (torqueCurve.empty()) return peak;
    float x = rpm / std::max(maxEngineRPM, 1.0f);
    if (x <= torqueCurve.front().x) return peak * torqueCurve.front().y;
    for (size_t i = 1; i < torqueCurve.size(); ++i) {
        const Vec2 &a = torqueCurve[i - 1], &b = torqueCurve[i];
        if (x <= b.x) {
            float t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 1.0f;
            return peak * Lerp(a.y, b.y, t);
        }
    }
    return peak * torqueCurve.back().y;
}

float VehicleController::BalancedDrag(const Rigidbody& rb) const {
    // The thrust of full throttle in top gear at maxSpeed (turbo spooled, no nitro) against the
    // tyres' rolling resistance and spin damping and the body's damping: the air takes what is
    // left, so the speed settles at maxSpeed whatever the engine, and a stronger engine pulls
    // harder on the way. The tyres slip a little to pass the thrust on, which turns the engine
    // faster than the road alone would.
    if (gearRatios.empty()) return 0;
    const float v = std::max(maxSpeed, 10.0f) / 3.6f;
    const float r = WheelRadius();
    const float ratio = gearRatios.back() * FinalDrive();
    const float weight = rb.mass * 9.81f + (dontApplyDownforce ? 0.0f : downforce * v * v);
    float rolling = 0, damping = 0, grip = 0;
    int wheels = 0, driven = 0;
    WheelFrictionCurve curve;
    auto all = Wheels();
    for (int i = 0; i < 4; ++i) {
        WheelCollider* wc = all[i] ? all[i]->Collider() : nullptr;
        if (!wc) continue;
        ++wheels;
        rolling += wc->rollingResistance;
        damping += std::max(wc->wheelDampingRate, 0.0f);
        if (IsDriven(i)) {
            ++driven;
            curve = wc->forwardFriction;
            grip = std::max(wc->gripMultiplier, 0.0f);
        }
    }
    if (wheels == 0 || driven == 0) return 0;
    const float perWheelWeight = weight / static_cast<float>(wheels);
    float slip = 0, omega = v / r, thrust = 0;
    for (int pass = 0; pass < 3; ++pass) {
        omega = v / r / (1 - slip);
        float torque = TorqueAt(omega * ratio * kRadPerSecToRPM);
        if (useTurbo) torque *= 1 + kTurboTorqueShare * turboMultiplier;
        thrust = torque * ratio * drivetrainEfficiency / r;
        float perWheel = thrust / static_cast<float>(driven) - damping / static_cast<float>(wheels) * omega / r;
        float capacity = perWheelWeight * curve.stiffness * curve.extremumValue * grip;
        float used = capacity > 0 ? Clamp(perWheel / capacity, 0.0f, 0.95f) : 0.95f;
        slip = std::max(curve.extremumSlip, 1e-4f) * (1 - std::sqrt(1 - used));
        slip = std::min(slip, 0.5f);
    }
    const float losses =
        damping * omega / r + rolling / static_cast<float>(wheels) * weight + rb.mass * std::max(rb.drag, 0.0f) * v;
    return std::max(0.0f, (thrust - losses) / (v * v));
}

void VehicleController::ChangeGear(int gear) {
    if (changingGear || gearRatios.empty()) return;
    targetGear = std::clamp(gear, -1, TotalGears() - 1);
    if (gearShiftingDelay <= 0) {
        direction = targetGear < 0 ? -1 : 1;
        currentGear = std::max(targetGear, 0);
        return;
    }
    changingGear = true;
    shiftTimer = gearShiftingDelay;
}

void VehicleController::GearUp() {
    if (currentGear < TotalGears() - 1 && !changingGear) ChangeGear(direction < 0 ? 0 : currentGear + 1);
}

void VehicleController::GearDown() {
    if (currentGear >= 0 && !changingGear) ChangeGear(direction < 0 ? -1 : currentGear - 1);
}

void VehicleController::UpdateGearbox(float dt) {
    if (gearRatios.empty()) return;
    currentGear = std::clamp(currentGear, 0, TotalGears() - 1);
    if (changingGear) {
        shiftTimer -= dt;
        if (shiftTimer <= 0) {
            changingGear = false;
            direction = targetGear < 0 ? -1 : 1;
            currentGear = std::max(targetGear, 0);
        }
        return;
    }
    if (!automaticGear) return;

    // Into reverse from a standstill with the brake held, and back with the gas.
    if (direction > 0 && brakeInput > 0.1f && gasInput < 0.1f && forwardSpeed < 1 && canControl) {
        reverseTimer += dt;
        if (reverseTimer > 0.25f) {
            reverseTimer = 0;
            ChangeGear(-1);
        }
        return;
    }
    reverseTimer = 0;
    if (direction < 0) {
        if (gasInput > 0.1f && forwardSpeed > -1 && canControl) ChangeGear(0);
        return;
    }

    // Shift points from the road speed, not the wheels: a spinning wheel is not a reason to shift.
    float final = FinalDrive();
    float roadRPM = std::max(forwardSpeed, 0.0f) / 3.6f / WheelRadius() * kRadPerSecToRPM * final;
    float rpmNow = roadRPM * gearRatios[currentGear];
    bool anyDrivenDown = false;
    auto wheels = Wheels();
    for (int i = 0; i < 4; ++i)
        if (wheels[i] && wheels[i]->Collider() && IsDriven(i) && wheels[i]->Collider()->isGrounded)
            anyDrivenDown = true;
    // The tyres slip a little under drive, so the engine turns faster than the road says: an
    // engine that revs little past its shift point would meet the limiter first.
    float shiftUp = std::min(gearShiftUpRPM, 0.85f * maxEngineRPM);
    if (currentGear < TotalGears() - 1 && rpmNow > shiftUp && anyDrivenDown) {
        ChangeGear(currentGear + 1);
    } else if (currentGear > 0 && rpmNow < gearShiftDownRPM) {
        float lower = roadRPM * gearRatios[currentGear - 1];
        if (lower < shiftUp * 0.95f) ChangeGear(currentGear - 1);
    }
}

void VehicleController::UpdateEngine(float dt, std::array<float, 4>& motor) {
    motor.fill(0);
    if (gearRatios.empty()) return;
    float ratio =
        (direction < 0 ? reverseGearRatio : gearRatios[std::clamp(currentGear, 0, TotalGears() - 1)]) * FinalDrive();

    // Nitro: more torque and a higher governor while the button is held and the tank lasts.
    boosting = useNOS && canControl && boostInput > 1.01f && NoS > 0 && pedalGas > 0.1f && direction > 0;
    if (boosting) NoS = std::max(0.0f, NoS - nosConsumption * dt);

    float limit = direction < 0 ? maxReverseSpeed
                                : maxSpeed * kGovernorMargin * (boosting ? 1 + nosSpeedBonus * (boostInput - 1) : 1.0f);
    float governor = Clamp01((limit - speed) / kGovernorRange);
    throttle = Clamp01(pedalGas) * governor;

    // The clutch slips up to the launch rpm; above it the engine turns with the wheels.
    float wheelSide = std::fabs(DrivenWheelRPM()) * ratio;
    float clutch = minEngineRPM + throttle * (launchRPM - minEngineRPM);
    float target = changingGear ? std::max(minEngineRPM, wheelSide) : std::max(wheelSide, clutch);
    engineRPM += (target - engineRPM) * std::min(1.0f, dt * kRpmResponse);
    engineRPM = std::clamp(engineRPM, minEngineRPM * 0.5f, maxEngineRPM * 1.05f);

    float torque = TorqueAt(engineRPM) * throttle;
    float spool = Clamp01((engineRPM - 0.3f * maxEngineRPM) / (0.4f * maxEngineRPM)) * throttle;
    turboBoost += (spool - turboBoost) * std::min(1.0f, dt * 2.5f);
    if (useTurbo) torque *= 1 + kTurboTorqueShare * turboMultiplier * turboBoost;
    if (boosting) torque *= boostInput;
    if (engineRPM >= maxEngineRPM) torque = 0;  // rev limiter
    if (changingGear) torque = 0;
    float atWheels = torque * ratio * drivetrainEfficiency * static_cast<float>(direction);
    // Off the gas the engine holds the car back through the gears, against the way the wheels turn.
    if (throttle < 0.05f && !changingGear && wheelSide > minEngineRPM)
        atWheels = -std::copysign(
            engineTorque * torqueScale * engineBraking * (engineRPM / maxEngineRPM) * ratio * drivetrainEfficiency,
            DrivenWheelRPM());
    int driven = 0;
    auto wheels = Wheels();
    for (int i = 0; i < 4; ++i)
        if (wheels[i] && wheels[i]->Collider() && IsDriven(i)) ++driven;
    if (driven == 0) return;
    for (int i = 0; i < 4; ++i)
        if (wheels[i] && wheels[i]->Collider() && IsDriven(i)) motor[i] = atWheels / driven;
}

}  // namespace eng
