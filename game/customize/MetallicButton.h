#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

class TuningColorSetter;

// One metal finish of the metal editors: pressed, the car shows it and the price follows the
// finish's multiplier of the editor's base price.
class MetallicButton : public eng::Component {
   public:
    eng::Ref<TuningColorSetter> tcs;
    eng::Color metallicColor{0.85f, 0.86f, 0.88f, 1};
    float metallic = 1;
    int priceMultiplier = 1;

    void OnClick();
};
