#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Slider;
}
class TuningColorSetter;

// Feeds the window-tint slider into the paint preview's transparency.
class WindowTransparencySetter : public eng::Component {
   public:
    eng::Ref<eng::Slider> slider;
    eng::Ref<TuningColorSetter> tcs;

    void UpdateTransparencyValue();
};
