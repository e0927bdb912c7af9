#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Slider;
}

// The stance editor: while shown, its two sliders set the camber and ride height of the car's
// wheels live.
class TuningStanceSetter : public eng::Component {
   public:
    eng::Ref<eng::Slider> heightSlider;
    eng::Ref<eng::Slider> camberSlider;
    float camberValue = 0;
    float heightValue = 0;
    float camberMultiplier = 15;

    // Camber 0 to camberMultiplier, ride height 0.02 to 0.22, from the sliders' 0 to 1.
    float CamberFromSlider() const;
    float HeightFromSlider() const;

    void Update() override;
    // The sliders to where the car's front left wheel stands now.
    void UpdateSliders();
};
