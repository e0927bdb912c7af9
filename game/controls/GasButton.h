#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/TheManager.h"

// The gas pedal: pressing ramps the car's gas input up at 8 per second, letting go brings it
// down at 10 per second.
class GasButton : public eng::Component {
   public:
    eng::Ref<eng::Object> gasSpritePivot;  // the pedal picture
    float input = 0;
    float direction = -10;  // ramp per second
    // Whether the pedal is held is class-wide: TheManager::controls.gasPressed.

    void Awake() override;
    void Update() override;
    void OnPress(bool down);
};
