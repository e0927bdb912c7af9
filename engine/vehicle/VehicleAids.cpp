// Steering, brakes and the driving aids of VehicleController: ABS, ESP, traction control and the
// traction helper.
#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"

namespace eng {

namespace {
constexpr float kAbsMinSpeed = 5;  // km/h: below this the wheels may stop
}

float VehicleController::SteerLock() const {
    const float v = std::fabs(speed);
    const float open = Lerp(steerAngle, highSpeedSteerAngle, Clamp01(v / std::max(highSpeedSteerAngleAtSpeed, 1.0f)));
    // A handbrake turn is thrown, and a slide caught, with big angles.
    if (driftMode || drifting || handbrakeInput > 0.1f) return open;
    // The sideways step of a given input grows with the square of the speed: past town-centre pace
    // the lock falls off as fast, so a short tap is a lane change at 30 and at 60 km/h alike,
    // while full lock stays for a U-turn. Out of town the open lock comes back gradually, for the
    // corrections a flat-out run and a flick into a slide want.
    const float r = std::max(fullLockSpeed, 1.0f) / std::max(v, 1.0f);
    const float town = Clamp(steerAngle * r * r, std::min(leastSteerAngle, steerAngle), steerAngle);
    return v <= fullLockSpeed ? steerAngle : Lerp(town, open, Clamp01((v - townSpeed) / 80.0f));
}

void VehicleController::ApplySteering(Rigidbody&) {
    const float dt = GetWorld().Clock().fixedDeltaTime;
    float target = (canControl ? Clamp(steerInput, -1, 1) : 0.0f) * SteerLock();
    // The front wheels turn toward the input at a rate, not in one step: a wheel or tilt flick
    // does not throw the car, and the wheels return through the centre just as smoothly.
    const float step = std::max(steerSpeed, 1.0f) * dt;
    wheelSteer = Clamp(target, wheelSteer - step, wheelSteer + step);
    float angle = wheelSteer;
    auto wheels = Wheels();
    // Past the front tyres' peak more lock only scrubs: the helper gives back some of it.
    if (tractionHelper && wheels[0] && wheels[1] && wheels[0]->Collider() && wheels[1]->Collider()) {
        WheelCollider* a = wheels[0]->Collider();
        WheelCollider* b = wheels[1]->Collider();
        if (a->isGrounded && b->isGrounded && speed > 10) {
            float slip = 0.5f * (std::fabs(a->SidewaysSlip()) / std::max(a->sidewaysFriction.extremumSlip, 1e-3f) +
                                 std::fabs(b->SidewaysSlip()) / std::max(b->sidewaysFriction.extremumSlip, 1e-3f));
            if (slip > 1) angle *= 1 - Clamp01(tractionHelperStrength) * Clamp01(slip - 1) * 0.5f;
        }
    }
    for (int i = 0; i < 2; ++i)
        if (wheels[i] && wheels[i]->Collider()) wheels[i]->Collider()->steerAngle = angle;
}

void VehicleController::ApplyBrakes(Rigidbody& rb, std::array<float, 4>& brake, std::array<float, 4>& motor) {
    auto wheels = Wheels();
    absActive = espActive = tcsActive = false;
    underSteering = overSteering = false;
    for (int i = 0; i < 4; ++i) {
        brake[i] = 0;
        WheelCollider* wc = wheels[i] ? wheels[i]->Collider() : nullptr;
        if (!wc) continue;
        float requested = Clamp01(pedalBrake) * brakeTorque * (i >= 2 ? rearBrakeBalance : 1.0f);
        if (requested <= 0) {
            absGain[i] = 1;
            continue;
        }
        // ABS: no more pressure than the tyre can turn into grip; a wheel slipping past its peak
        // gets less at once, then it builds up again.
        WheelHit hit;
        if (ABS && speed > kAbsMinSpeed && wc->GetGroundHit(&hit)) {
            const WheelFrictionCurve& f = wc->forwardFriction;
            float capacity = hit.force * f.extremumValue * f.stiffness * wc->gripMultiplier * wc->radius;
            if (hit.forwardSlip < -f.extremumSlip)
                absGain[i] = std::max(0.2f, absGain[i] * 0.7f);
            else
                absGain[i] = std::min(1.0f, absGain[i] + 0.1f);
            float cap = capacity * 0.95f * absGain[i];
            if (requested > cap) {
                requested = cap;
                absActive = true;
            }
        }
        brake[i] = requested;
    }

    float hand = canControl ? Clamp01(handbrakeInput) : 0.0f;
    if (hand > 0)
        for (int i = 2; i < 4; ++i) {
            brake[i] += hand * handbrakeTorque;
            if (hand > 0.1f) motor[i] = 0;  // the handbrake declutches the rear axle
        }

    // ESP: compare the yaw rate with the one the steering asks for; brake the outer front wheel
    // when the tail comes round, the inner rear when the nose pushes wide.
    if (ESP && speed > 20 && GroundedWheels() >= 3 && wheels[0] && wheels[0]->Collider()) {
        float v = forwardSpeed / 3.6f;
        float steer = wheels[0]->Collider()->steerAngle * Deg2Rad;
        float wanted = v * std::tan(steer) / wheelbase;
        float grip = 0.85f * 9.81f / std::max(std::fabs(v), 1.0f);
        wanted = Clamp(wanted, -grip, grip);
        float yawRate = Dot(rb.AngularVelocity(), GetObject().Up());
        float error = yawRate - wanted;
        if (std::fabs(error) > espThreshold) {
            espActive = true;
            float amount = espStrength * brakeTorque * Clamp01(std::fabs(error));
            bool turningRight = (std::fabs(wanted) > 1e-3f ? wanted : yawRate) > 0;
            if (std::fabs(yawRate) > std::fabs(wanted)) {
                overSteering = true;
                int outerFront = turningRight ? 0 : 1;
                brake[outerFront] = std::max(brake[outerFront], amount);
            } else {
                underSteering = true;
                int innerRear = turningRight ? 3 : 2;
                brake[innerRear] = std::max(brake[innerRear], amount);
            }
            throttle *= 0.5f;
            for (float& m : motor) m *= 0.5f;
        }
    }

    // Traction control: a driven wheel spinning past its peak loses torque until it grips.
    for (int i = 0; i < 4; ++i) {
        WheelCollider* wc = wheels[i] ? wheels[i]->Collider() : nullptr;
        if (!wc || motor[i] == 0) {
            tcsGain[i] = 1;
            continue;
        }
        if (TCS && wc->isGrounded) {
            float slip =
                wc->ForwardSlip() * (motor[i] > 0 ? 1.0f : -1.0f) / std::max(wc->forwardFriction.extremumSlip, 1e-3f);
            if (slip > tcsThreshold)
                tcsGain[i] = std::max(0.1f, tcsGain[i] - 0.25f);
            else
                tcsGain[i] = std::min(1.0f, tcsGain[i] + 0.1f);
            if (tcsGain[i] < 1) tcsActive = true;
        } else {
            tcsGain[i] = 1;
        }
        motor[i] *= tcsGain[i];
    }

    if (!canControl)
        for (int i = 0; i < 4; ++i) {
            brake[i] = std::max(brake[i], brakeTorque);
            motor[i] = 0;
        }
}

void VehicleController::HoldCar() {
    for (VehicleWheel* w : Wheels()) {
        if (!w || !w->Collider()) continue;
        w->Collider()->motorTorque = 0;
        w->Collider()->brakeTorque = std::max(brakeTorque, 1000.0f);
    }
}

}  // namespace eng
