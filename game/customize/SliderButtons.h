#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MainGarageManager;

// Touching the gloss slider offers the change for sale (the shown finish is no longer the saved one).
class SoftnessSliderButton : public eng::Component {
   public:
    eng::Ref<MainGarageManager> mgm;
    void OnPress(bool pressed);
};

// Touching the window tint slider offers the change for sale.
class TransparencySliderButton : public eng::Component {
   public:
    eng::Ref<MainGarageManager> mgm;
    void OnPress(bool pressed);
};
