// The pedals, the handbrake lever and the nitro button.
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Renderers.h"
#include "engine/ui/TweenService.h"
#include "engine/vehicle/VehicleController.h"
#include "game/controls/BrakeButton.h"
#include "game/controls/DriftFriction.h"
#include "game/controls/GasButton.h"
#include "game/controls/HandBrakeButton.h"
#include "game/controls/NOSButton.h"
#include "game/core/TheManager.h"

namespace {
// A pedal or lever picture swings to its angle on one axis in a tenth of a second.
void Swing(eng::Object* picture, eng::Vec3 angles, int axis) {
    // The picture is optional: without one, the control still works and simply has no animation.
    if (!picture) return;
    eng::TweenOptions o;
    o.local = true;
    o.axes = axis;
    eng::TweenService::RotateTo(picture, angles, 0.1f, "easeInQuad", o);
}
}  // namespace

// The flag is static and outlives its button, so a new button clears a press left over from an
// earlier one.
void GasButton::Awake() { pressed = false; }

void GasButton::OnPress(bool down) {
    // Update applies this rate: a full press takes 0.125 seconds and a full release 0.1.
    direction = down ? 8.0f : -10.0f;
    Swing(gasSpritePivot.Get(), {down ? 40.0f : 0.0f, 0, 0}, eng::AxisX);
    pressed = down;
}

void GasButton::Update() {
    // The ramp runs even without a car, and the clamp keeps input within 0 to 1.
    input = eng::Clamp01(input + GetWorld().Clock().deltaTime * direction);
    // No car yet (or a scene on its way out): nothing to drive.
    eng::VehicleController* vc = TheManager::vehicleController.Get();
    if (!vc) return;
    vc->gasInput = input;
    // Repeated every frame while the gas is held, so it also puts out flares that a brake press
    // has just lit.
    if (pressed) TheManager::SetActiveLensFlares(false);
}

void BrakeButton::OnPress(bool down) {
    TheManager::vehicleController->brakeInput = down ? 1.0f : 0.0f;
    // Letting go returns to the shared resting glow, which need not be zero.
    TheManager::SetBrakeMaterial(down ? 1.0f : TheManager::brakeLightsOnDefaultEmmision);
    TheManager::SetActiveLensFlares(down);
    Swing(brakeSpritePivot.Get(), {down ? 40.0f : 0.0f, 0, 0}, eng::AxisX);
}

void BrakeButtonForLight::OnPress(bool down) {
    // Unlike the brake pedal, this peaks at 0.7 and goes fully dark on release.
    TheManager::SetBrakeMaterial(down ? 0.7f : 0.0f);
    TheManager::SetActiveLensFlares(down);
}

void HandBrakeButton::OnPress(bool down) {
    eng::VehicleController& vc = *TheManager::vehicleController;
    if (down) {
        // In extreme mode the lever leaves drift mode and wheel friction alone, both on press and
        // on release.
        if (!TheManager::driftExtremeMode) {
            TheManager::driftMode = true;
            RefreshWheelFriction();
        }
    } else if (!TheManager::driftExtremeMode && !vc.drifting) {
        // Let go mid-slide, drift mode stays on: the drift scoring ends it with the slide.
        TheManager::driftMode = false;
        // The flag must change before this call, because the refresh copies it to the car.
        RefreshWheelFriction();
    }
    // The brake itself follows the lever in every mode, whatever was decided about friction.
    vc.handbrakeInput = down ? 1.0f : 0.0f;
    Swing(handBrakeSpritePivot.Get(), {0, 0, down ? -30.0f : 0.0f}, eng::AxisZ);
}

void NOSButton::OnPress(bool down) {
    eng::VehicleController& vc = *TheManager::vehicleController;
    pressed = down;
    if (down) {
        // With extraNos at 0.2 the boost input is 1.71; release puts it back to 1.
        vc.boostInput = extraNos + 1.51f;
        // Tested only at the moment of pressing. If the gas comes up later, the boost input is
        // already set but the effect waits for another press.
        if (vc.NoS > 10 && vc.gasInput > 0.5f) {
            TheManager::boosting = true;
            // Saves the field of view as it stands when boosting begins.
            TheManager::lastFov = TheManager::mainGamePlayCam->fieldOfView;
            TheManager::nosLightEffectParent->SetActive(true);
        }
    } else {
        vc.boostInput = 1;
        // Cleared on every release, including after a press that never started the effect.
        TheManager::boosting = false;
        TheManager::nosLightEffectParent->SetActive(false);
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
