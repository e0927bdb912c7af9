#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Slider;
}
class TuningColorSetter;

// The gloss slider: its 0 to 1 is paint softness 0.75 to 1.
class ColorSoftnessSetter : public eng::Component {
   public:
    eng::Ref<eng::Slider> slider;
    eng::Ref<TuningColorSetter> tcs;

    void UpdateValue();
};
