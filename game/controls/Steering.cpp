// The three steering sets: arrows, the on-screen wheel and tilt.
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Rounding.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"
#include "engine/vehicle/VehicleController.h"
#include "game/controls/AccelerometerInputSetter.h"
#include "game/controls/ArrowsControlButton.h"
#include "game/controls/SteeringWheel.h"
#include "game/core/TheManager.h"

void ArrowsControlButton::OnPress(bool down) {
    if (right) rpressing = down;
    if (left) lpressing = down;
}

void ArrowsControlButton::Update() {
    const float dt = GetWorld().Clock().deltaTime;
    ControlsState& c = TheManager::controls;
    // At the default sensitivity of 2 an arrow reaches full input in 0.5 s. Holding both until
    // each is at 1 gives 1 - 1 = 0, straight ahead.
    if (right) c.rightInput = eng::Clamp01(c.rightInput + dt * (rpressing ? c.arrowSensitivity : -gravity));
    if (left) c.leftInput = eng::Clamp01(c.leftInput + dt * (lpressing ? c.arrowSensitivity : -gravity));
    if (eng::VehicleController* vc = TheManager::rig.vehicleController.Get())
        vc->steerInput = c.rightInput - c.leftInput;
}

// A point straight right of the centre gives acos(0) = 90, one straight below acos(-1) = 180. Left
// and right give the same angle, so Update picks the sign by side.
float SteeringWheel::UnsignedAngle(eng::Vec2 point) const {
    // Screen pixels run down, so screen-up is -y.
    eng::Vec2 d = point - wheelCenter;
    float length = d.Length();
    // On the centre itself there is no direction, and the division below would be by zero.
    if (length < 1e-6f) return 0;
    // The clamp keeps a rounding error just past 1 from turning acos into NaN.
    return std::acos(eng::Clamp(-d.y / length, -1.0f, 1.0f)) * eng::Rad2Deg;
}

void SteeringWheel::Start() {
    wheelRect = &GetObject();
    if (auto* w = GetObject().GetComponent<eng::Widget>()) wheelCenter = w->ScreenCenter();
}

void SteeringWheel::OnPress(bool down) {
    if (!down) {
        // A tap that never became a drag would otherwise leave the wheel held at its angle.
        isHold = false;
        return;
    }
    // The window may have changed size since the start.
    if (auto* w = GetObject().GetComponent<eng::Widget>()) wheelCenter = w->ScreenCenter();
    isHold = true;
    touchPos = eng::UISystem::Ensure(GetWorld()).LastPointerScreen();
    // The grab point becomes the reference angle, so the wheel stays put until the pointer moves.
    wheelTempAngle = UnsignedAngle(touchPos);
}

void SteeringWheel::OnDrag(eng::Vec3) { touchPos = eng::UISystem::Ensure(GetWorld()).LastPointerScreen(); }

void SteeringWheel::OnDragEnd() { isHold = false; }

void SteeringWheel::Update() {
    eng::VehicleController* vc = TheManager::rig.vehicleController.Get();
    if (!vc) return;
    // Sent before this frame's turn is worked out, so the car gets the angle the last frame left,
    // in steps of 0.01: 123 of 500 degrees is 24.6, rounded to 25, so 0.25.
    vc->steerInput = static_cast<float>(eng::RoundToEvenInt(wheelAngle / maxAngle * 100.0f)) / 100.0f;
    bool turnPicture = true;
    // Held but not Interactable matches neither branch, and the wheel keeps its angle.
    if (isHold && Interactable) {
        wheelNewAngle = UnsignedAngle(touchPos);
        // Near the centre a few pixels swing the angle widely, so such movement is not applied; it
        // is still remembered below, which prevents a jump on leaving the zone.
        if ((touchPos - wheelCenter).Length() > centerDeadZoneRadius) {
            // Turning clockwise raises the unsigned angle on the right half and lowers it on the
            // left: 80 to 100 on the right adds 20, and 100 to 80 on the left adds 20 too.
            if (touchPos.x > wheelCenter.x)
                wheelAngle += wheelNewAngle - wheelTempAngle;
            else
                wheelAngle -= wheelNewAngle - wheelTempAngle;
        }
        wheelAngle = eng::Clamp(wheelAngle, -maxAngle, maxAngle);
        wheelTempAngle = wheelNewAngle;
    } else if (!isHold) {
        // Keys and a pad stick turn the wheel while no finger is on it.
        const float axis = eng::Input::GetAxis("Horizontal");
        if (std::fabs(axis) > 0.01f) {
            // Half stick aims at 250 of 500 degrees; at 60 frames a second the wheel moves at most
            // 15 degrees towards it per frame.
            const float target = axis * maxAngle, step = keyTurnSpeed * GetWorld().Clock().deltaTime;
            wheelAngle += eng::Clamp(target - wheelAngle, -step, step);
        } else if (std::fabs(wheelAngle) < 1e-4f) {
            // centred
        } else if (wheelFreeSpeed > std::fabs(wheelAngle)) {
            // The last step lands exactly on 0 instead of swinging past. The picture waits a
            // frame: with no key or stick input, the next pass finds the wheel centred and draws
            // it.
            wheelAngle = 0;
            turnPicture = false;
        } else {
            wheelAngle -= std::copysign(wheelFreeSpeed, wheelAngle);
        }
    }
    if (turnPicture)
        if (eng::Object* picture = wheelRect.Get()) picture->SetLocalEulerAngles({0, 0, -wheelAngle});
}

void AccelerometerInputSetter::Update() {
    if (eng::VehicleController* vc = TheManager::rig.vehicleController.Get())
        vc->steerInput = eng::Input::Acceleration().x * TheManager::controls.tiltSensitivity;
}

CARSHOP_COMPONENT(ArrowsControlButton) {
    t.Field("right", &ArrowsControlButton::right)
        .Field("left", &ArrowsControlButton::left)
        .Field("rpressing", &ArrowsControlButton::rpressing)
        .Field("lpressing", &ArrowsControlButton::lpressing)
        .Field("gravity", &ArrowsControlButton::gravity)
        .Method("OnPress", &ArrowsControlButton::OnPress);
}
CARSHOP_COMPONENT(SteeringWheel) {
    t.Field("maxAngle", &SteeringWheel::maxAngle)
        .Field("wheelFreeSpeed", &SteeringWheel::wheelFreeSpeed)
        .Field("centerDeadZoneRadius", &SteeringWheel::centerDeadZoneRadius)
        .Field("keyTurnSpeed", &SteeringWheel::keyTurnSpeed)
        .Field("Interactable", &SteeringWheel::Interactable)
        .Field("wheelAngle", &SteeringWheel::wheelAngle)
        .Field("wheelTempAngle", &SteeringWheel::wheelTempAngle)
        .Field("wheelNewAngle", &SteeringWheel::wheelNewAngle)
        .Field("isHold", &SteeringWheel::isHold)
        .Field("wheelCenter", &SteeringWheel::wheelCenter)
        .Field("touchPos", &SteeringWheel::touchPos)
        .Field("wheelRect", &SteeringWheel::wheelRect)
        .Method("OnPress", &SteeringWheel::OnPress)
        .Method("OnDrag", &SteeringWheel::OnDrag)
        .Method("OnDragEnd", &SteeringWheel::OnDragEnd);
}
CARSHOP_COMPONENT(AccelerometerInputSetter) {}
