/*
 * Turns the player's axes, keys and held on-screen buttons into one steering, pedal and handbrake
 * reading per fixed step and hands it to the CarEngine on the same object. The camera half follows
 * a target object: Start snaps it there and reads the lens angle, fixed steps ease its rotation
 * and widen the view with speed, and LateUpdate pins its position. Without a target the camera
 * stays as it is.
 */
#include "game/race/CarControl.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "game/core/TheManager.h"
#include "game/race/CarEngine.h"
#include "game/race/TrackManager.h"

using namespace eng;

CARSHOP_COMPONENT(CarControl) {
    t.Field("gasButton", &CarControl::gasButton)
        .Field("brakeButton", &CarControl::brakeButton)
        .Field("leftButton", &CarControl::leftButton)
        .Field("rightButton", &CarControl::rightButton)
        .Field("steerInput", &CarControl::steerInput)
        .Field("gravity", &CarControl::gravity)
        .Method("ResetCar", &CarControl::ResetCar);
}

CARSHOP_COMPONENT(DriverCam) {
    t.Field("_car", &DriverCam::_car)
        .Field("_target", &DriverCam::_target)
        .Field("_rotationalDamping", &DriverCam::_rotationalDamping)
        .Field("_virtualSensitivy", &DriverCam::_virtualSensitivy)
        .Field("_defaultFOV", &DriverCam::_defaultFOV);
}

namespace {
bool Held(const Ref<Button>& b) { return b && b->IsPressed(); }
}  // namespace

// Axis and buttons add up before the clamp, so a full stick plus a held arrow still gives 1, and
// both arrows together cancel out.
float CarControl::Horizontal() const {
    float v = Input::GetAxis("Horizontal");
    if (Held(rightButton)) v += 1;
    if (Held(leftButton)) v -= 1;
    return Clamp(v, -1, 1);
}

float CarControl::Vertical() const {
    // The triggers pedal too: gas forward, brake back.
    float v = Input::GetAxis("Vertical") + Input::GetAxis("Gas") - Input::GetAxis("Brake");
    if (Held(gasButton)) v += 1;
    if (Held(brakeButton)) v -= 1;
    return Clamp(v, -1, 1);
}

float CarControl::Jump() const {
    float v = Input::GetAxis("Jump");
    if (Input::GetKey("space")) v += 1;
    return Clamp(v, 0, 1);
}

void CarControl::FixedUpdate() {
    if (!car) car = GetObject().GetComponent<CarEngine>();
    float vertical = Vertical();
    const float dt = Time::FixedDeltaTime();
    const bool right = Input::GetKey("right") || Input::GetKey("d") || Held(rightButton);
    const bool left = Input::GetKey("left") || Input::GetKey("a") || Held(leftButton);
    const float rise = TheManager::controls.arrowSensitivity;
    // Each side ramps on its own between 0 and 1. At a gravity of 5 a released arrow falls from 1
    // to 0 in 0.2 s, so a quick change of direction blends through the middle.
    rightInput = Clamp01(rightInput + dt * (right ? rise : -gravity));
    leftInput = Clamp01(leftInput + dt * (left ? rise : -gravity));
    // With no key down the axis is the stick's alone.
    const float stick = right || left ? 0.0f : Input::GetAxis("Horizontal");
    steerInput = std::fabs(stick) > 0.01f ? stick : rightInput - leftInput;
    // The same signed value goes in as accelerator and footbrake; GetInput takes the brake from
    // its negative half.
    car->GetInput(steerInput, vertical, vertical, Jump());
}

void CarControl::ResetCar() {
    if (auto* tracker = GetObject().GetComponent<TrackManager>()) tracker->PutBackOnTrack();
}

void DriverCam::Start() {
    Object* target = _target.Get();
    if (!target) return;
    eng::Camera* cam = GetObject().GetComponent<eng::Camera>();
    _cam = cam;
    GetObject().SetPosition(target->Position());
    // The camera's own angle replaces whatever _defaultFOV held before.
    if (cam) _defaultFOV = cam->fieldOfView;
}

void DriverCam::FixedUpdate() {
    Object* target = _target.Get();
    if (!target) return;
    Object& self = GetObject();
    // The share of the remaining turn made this step: 15 * 1 * 0.02 s gives 0.3. The clamp stops a
    // long step from overshooting.
    float t = Clamp01(_rotationalDamping * _virtualSensitivy * Time::FixedDeltaTime());
    self.SetRotation(Quat::Slerp(self.Rotation(), target->Rotation(), t));
    if (auto* cam = dynamic_cast<eng::Camera*>(_cam.Get())) {
        float speed = _car ? _car->CurrentSpeed() : 0.0f;
        // One degree per mph, up to 50: a base of 40 reaches the cap at 10 mph.
        float fov = _defaultFOV + speed;
        cam->fieldOfView = fov > 50 ? 50 : fov;
    }
}

void DriverCam::LateUpdate() {
    if (Object* target = _target.Get()) GetObject().SetPosition(target->Position());
}
