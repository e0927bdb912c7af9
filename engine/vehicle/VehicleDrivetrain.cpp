// The engine, clutch, gearbox, turbo and nitro of VehicleController.
#include <algorithm>
#include <cmath>

#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"

namespace eng {

namespace {
constexpr float kTopGearMargin = 1.12f;  // top gear reaches the rev limit this far above maxSpeed
constexpr float kTurboTorqueShare = 0.2f;
constexpr float kRpmResponse = 12;   // 1/s: how fast the engine follows its target
constexpr float kGovernorRange = 3;  // km/h over which the governor closes the throttle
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
    if (torqueCurve.empty()) return engineTorque;
    float x = rpm / std::max(maxEngineRPM, 1.0f);
    if (x <= torqueCurve.front().x) return engineTorque * torqueCurve.front().y;
    for (size_t i = 1; i < torqueCurve.size(); ++i) {
        const Vec2 &a = torqueCurve[i - 1], &b = torqueCurve[i];
        if (x <= b.x) {
            float t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 1.0f;
            return engineTorque * Lerp(a.y, b.y, t);
        }
    }
    return engineTorque * torqueCurve.back().y;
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
    if (currentGear < TotalGears() - 1 && rpmNow > gearShiftUpRPM && anyDrivenDown) {
        ChangeGear(currentGear + 1);
    } else if (currentGear > 0 && rpmNow < gearShiftDownRPM) {
        float lower = roadRPM * gearRatios[currentGear - 1];
        if (lower < gearShiftUpRPM * 0.95f) ChangeGear(currentGear - 1);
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

    float limit = direction < 0 ? maxReverseSpeed : maxSpeed * (boosting ? 1 + nosSpeedBonus * (boostInput - 1) : 1.0f);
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
            engineTorque * engineBraking * (engineRPM / maxEngineRPM) * ratio * drivetrainEfficiency, DrivenWheelRPM());
    int driven = 0;
    auto wheels = Wheels();
    for (int i = 0; i < 4; ++i)
        if (wheels[i] && wheels[i]->Collider() && IsDriven(i)) ++driven;
    if (driven == 0) return;
    for (int i = 0; i < 4; ++i)
        if (wheels[i] && wheels[i]->Collider() && IsDriven(i)) motor[i] = atWheels / driven;
}

}  // namespace eng
