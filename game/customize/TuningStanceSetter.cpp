/*
 * Converts between slider positions and wheel stance in both directions. Update pushes the
 * sliders' values to the car every frame, so UpdateSliders has to run when the editor opens, or
 * the old slider positions replace the car's own stance.
 */
#include "game/customize/TuningStanceSetter.h"

#include "engine/core/Reflection.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarPerformance.h"
#include "game/car/CarTemplates.h"
#include "game/core/TheManager.h"

CARSHOP_COMPONENT(TuningStanceSetter) {
    t.Field("heightSlider", &TuningStanceSetter::heightSlider)
        .Field("camberSlider", &TuningStanceSetter::camberSlider)
        .Field("camberValue", &TuningStanceSetter::camberValue)
        .Field("heightValue", &TuningStanceSetter::heightValue)
        .Field("camberMultiplier", &TuningStanceSetter::camberMultiplier)
        .Method("UpdateSliders", &TuningStanceSetter::UpdateSliders);
}

// With the default multiplier of 15, a slider at 0.5 gives camber 7.5.
float TuningStanceSetter::CamberFromSlider() const { return camberSlider->value * camberMultiplier; }
// A slider at 0.5 gives 0.5 / 5 + 0.02 = 0.12. UpdateSliders holds the inverse, so change both
// together.
float TuningStanceSetter::HeightFromSlider() const { return heightSlider->value / 5 + 0.02f; }

void TuningStanceSetter::Update() {
    camberValue = CamberFromSlider();
    heightValue = HeightFromSlider();
    CarPerformance::SetSuspension(camberValue, heightValue);
}

void TuningStanceSetter::UpdateSliders() {
    eng::WheelCollider& frontLeft = CarTemplates::Collider(*TheManager::rig.vehicleController, 0);
    // Divides by camberMultiplier, which must therefore not be zero.
    camberSlider->SetValue(frontLeft.camber / camberMultiplier);
    // A distance of 0.12 gives (0.12 - 0.02) * 5 = 0.5, the position that produced it.
    heightSlider->SetValue((frontLeft.suspensionDistance - 0.02f) * 5);
}
