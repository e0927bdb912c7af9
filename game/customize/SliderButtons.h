#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Touching the gloss slider offers the change for sale (the shown finish is no longer the saved one).
class SoftnessSliderButton : public eng::Component {
   public:
    void OnPress(bool pressed);
};

// Touching the window tint slider offers the change for sale.
class TransparencySliderButton : public eng::Component {
   public:
    void OnPress(bool pressed);
};
