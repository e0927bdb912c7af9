#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Label;
class Slider;
}  // namespace eng

// A slider's value as a percentage: "% 75" for three quarters.
class SliderPercentage : public eng::Component {
   public:
    eng::Ref<eng::Label> label;
    eng::Ref<eng::Slider> slider;

    void UpdateLabel();
};
