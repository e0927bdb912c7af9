// The pedals, the handbrake lever and the nitro button.
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Renderers.h"
#include "engine/ui/TweenService.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarPaint.h"
#include "game/controls/BrakeButton.h"
#include "game/controls/DriftFriction.h"
#include "game/controls/GasButton.h"
#include "game/controls/HandBrakeButton.h"
#include "game/controls/NOSButton.h"
#include "game/core/TheManager.h"

namespace {
// A pedal or lever picture swings to its angle on one axis in a tenth of a second.
void Swing(eng::Object* picture, eng::Vec3 angles, int axis) {
    // A control without a picture skips only the animation, so the input its handler sets still
    // takes effect.
    if (!picture) return;
    eng::TweenOptions o;
    o.local = true;
    o.axes = axis;
    eng::TweenService::RotateTo(picture, angles, 0.1f, "easeInQuad", o);
}
}  // namespace

// The flag is class-wide and outlives the scene, so a new pedal clears a press left over from
// before.
void GasButton::Awake() { TheManager::controls.gasPressed = false; }

void GasButton::OnPress(bool down) {
    // The press only sets the rate at which Update moves the input: at 8 per second full gas takes
    // 0.125 s, at -10 it is gone in 0.1 s.
    direction = down ? 8.0f : -10.0f;
    Swing(gasSpritePivot.Get(), {down ? 40.0f : 0.0f, 0, 0}, eng::AxisX);
    TheManager::controls.gasPressed = down;
}

void GasButton::Update() {
    // The ramp runs even without a car, so the input is already up to date when one appears.
    input = eng::Clamp01(input + GetWorld().Clock().deltaTime * direction);
    // No car yet (or a scene on its way out): nothing to drive.
    eng::VehicleController* vc = TheManager::rig.vehicleController.Get();
    if (!vc) return;
    vc->gasInput = input;
    // Repeated each frame while the gas is held, so it overrides flares that a brake press
    // switched on.
    if (TheManager::controls.gasPressed) CarPaint::SetActiveLensFlares(false);
}

void BrakeButton::OnPress(bool down) {
    TheManager::rig.vehicleController->brakeInput = down ? 1.0f : 0.0f;
    // Release goes back to the stored default, 0.5 unless changed, so the brake lights keep a
    // standing glow.
    CarPaint::SetBrakeMaterial(down ? 1.0f : TheManager::materials.brakeLightsOnDefaultEmmision);
    CarPaint::SetActiveLensFlares(down);
    Swing(brakeSpritePivot.Get(), {down ? 40.0f : 0.0f, 0, 0}, eng::AxisX);
}

// Changes the lights alone and leaves the car's brakeInput as it was; release goes to 0 here, not
// to the stored default.
void BrakeButtonForLight::OnPress(bool down) {
    CarPaint::SetBrakeMaterial(down ? 0.7f : 0.0f);
    CarPaint::SetActiveLensFlares(down);
}

void HandBrakeButton::OnPress(bool down) {
    eng::VehicleController& vc = *TheManager::rig.vehicleController;
    if (down) {
        // In extreme mode the lever leaves driftMode and the friction alone, on press and on
        // release alike.
        if (!TheManager::player.driftExtremeMode) {
            TheManager::player.driftMode = true;
            RefreshWheelFriction();
        }
    } else if (!TheManager::player.driftExtremeMode && !vc.drifting) {
        // Let go mid-slide, drift mode stays on: the drift scoring ends it with the slide.
        TheManager::player.driftMode = false;
        RefreshWheelFriction();
    }
    vc.handbrakeInput = down ? 1.0f : 0.0f;
    Swing(handBrakeSpritePivot.Get(), {0, 0, down ? -30.0f : 0.0f}, eng::AxisZ);
}

void NOSButton::OnPress(bool down) {
    eng::VehicleController& vc = *TheManager::rig.vehicleController;
    TheManager::controls.nosPressed = down;
    if (down) {
        // 1 is the resting value that release restores; a press without a bonus gives 1.51, with a
        // bonus of 0.5 it gives 2.01.
        vc.boostInput = TheManager::controls.extraNos + 1.51f;
        // Tested once, at the press. From rest the gas input passes 0.5 about 0.06 s after the
        // pedal goes down.
        if (vc.NoS > 10 && vc.gasInput > 0.5f) {
            TheManager::rig.boosting = true;
            TheManager::rig.lastFov = TheManager::rig.mainGamePlayCam->fieldOfView;
            TheManager::rig.nosLightEffectParent->SetActive(true);
        }
    } else {
        vc.boostInput = 1;
        TheManager::rig.boosting = false;
        TheManager::rig.nosLightEffectParent->SetActive(false);
    }
}

CARSHOP_COMPONENT(GasButton) {
    t.Field("gasSpritePivot", &GasButton::gasSpritePivot)
        .Field("input", &GasButton::input)
        .Field("direction", &GasButton::direction)
        .Method("OnPress", &GasButton::OnPress);
}
CARSHOP_COMPONENT(BrakeButton) {
    t.Field("brakeSpritePivot", &BrakeButton::brakeSpritePivot).Method("OnPress", &BrakeButton::OnPress);
}
CARSHOP_COMPONENT(BrakeButtonForLight) { t.Method("OnPress", &BrakeButtonForLight::OnPress); }
CARSHOP_COMPONENT(HandBrakeButton) {
    t.Field("handBrakeSpritePivot", &HandBrakeButton::handBrakeSpritePivot)
        .Method("OnPress", &HandBrakeButton::OnPress);
}
CARSHOP_COMPONENT(NOSButton) { t.Method("OnPress", &NOSButton::OnPress); }
