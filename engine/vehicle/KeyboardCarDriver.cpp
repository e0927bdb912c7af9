/*
 * Turns keys and axes into the inputs of a VehicleController once per frame. Gas and steering are
 * ramped here, because keys jump between off and full, while brake and handbrake pass straight
 * through. The remaining keys act on the frame they go down and change the car directly.
 */
#include "engine/vehicle/KeyboardCarDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"

namespace eng {

CARSHOP_COMPONENT(KeyboardCarDriver) {
    t.Field("controller", &KeyboardCarDriver::controller)
        .Field("cameraRig", &KeyboardCarDriver::cameraRig)
        .Field("steerSpeed", &KeyboardCarDriver::steerSpeed)
        .Field("steerReturn", &KeyboardCarDriver::steerReturn)
        .Field("gasRise", &KeyboardCarDriver::gasRise)
        .Field("gasFall", &KeyboardCarDriver::gasFall)
        .Field("boost", &KeyboardCarDriver::boost)
        .Field("handbrakeDriftMode", &KeyboardCarDriver::handbrakeDriftMode);
}

VehicleController* KeyboardCarDriver::Target() {
    // Looked up again while the reference is empty, so a controller that appears after Start is
    // still found.
    if (!controller) controller = GetObject().GetComponentInParent<VehicleController>(true);
    return controller.Get();
}

void KeyboardCarDriver::Start() { Target(); }

namespace {
// Moves by at most step and stops exactly on the target, so the ramp can't overshoot on a long
// frame.
float Toward(float v, float target, float step) {
    return v < target ? std::min(target, v + step) : std::max(target, v - step);
}
}  // namespace

void KeyboardCarDriver::Update() {
    VehicleController* vc = Target();
    if (!vc) return;
    float dt = GetWorld().Clock().deltaTime;
    float vertical = Input::GetAxis("Vertical");
    float horizontal = Input::GetAxis("Horizontal");

    gas = Toward(gas, vertical > 0 ? vertical : 0.0f, (vertical > 0 ? gasRise : gasFall) * dt);
    float s = std::fabs(horizontal) > 0.01f ? steerSpeed : steerReturn;
    // Steering through the centre returns first, so a quick change of side feels direct.
    if (horizontal * steer < 0) s = steerReturn;
    // With the default speeds, going from full left to full right takes 0.2 s back to centre at 5
    // per second, then about 0.33 s out at 3.
    steer = Toward(steer, horizontal, s * dt);
    vc->gasInput = gas;
    vc->brakeInput = vertical < 0 ? -vertical : 0.0f;
    vc->steerInput = steer;

    bool hand = Input::GetKey("space");
    vc->handbrakeInput = hand ? 1.0f : 0.0f;
    if (handbrakeDriftMode) {
        if (hand && !vc->driftMode) vc->SetDriftMode(true);
        // Drift mode outlives the lever until the car has stopped sliding for a second.
        notDrifting = vc->drifting || hand ? 0 : notDrifting + dt;
        // The timer returns to zero on each frame with the lever pulled or the car drifting, so
        // the second must be unbroken.
        if (!hand && vc->driftMode && notDrifting >= 1) vc->SetDriftMode(false);
    }
    vc->boostInput = Input::GetKey("left shift") ? boost : 1.0f;

    if (Input::GetKeyDown("r")) {
        Object& car = vc->GetObject();
        Vec3 e = car.EulerAngles();
        // Keeps only the heading, which drops roll and pitch, and lifts the car so that it comes
        // down on its wheels.
        car.SetPositionAndRotation(car.Position() + Vec3{0, 1.5f, 0}, Quat::Euler(0, e.y, 0));
        if (Rigidbody* rb = vc->Body()) {
            // Otherwise the car would carry its old motion and spin on from the new place.
            rb->SetVelocity({});
            rb->SetAngularVelocity({});
        }
        // The car has jumped, so the camera is placed afresh instead of gliding after it.
        if (VehicleCamera* rig = cameraRig.Get()) rig->Snap();
    }
    if (Input::GetKeyDown("t")) vc->RepairCar();
    if (Input::GetKeyDown("m")) vc->automaticGear = !vc->automaticGear;
    if (!vc->automaticGear) {
        if (Input::GetKeyDown("e")) vc->GearUp();
        if (Input::GetKeyDown("q")) vc->GearDown();
    }
    if (Input::GetKeyDown("1")) vc->ABS = !vc->ABS;
    // TCS takes the new ESP value, not its own opposite, so the two agree after one press: ESP on
    // with TCS off becomes both off.
    if (Input::GetKeyDown("2")) vc->ESP = vc->TCS = !vc->ESP;
}

}  // namespace eng
