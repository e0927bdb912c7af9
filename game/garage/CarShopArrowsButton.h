#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MainGarageManager;

// A showroom arrow: one step through the garage's cars.
class CarShopArrowsButton : public eng::Component {
   public:
    // The garage controller; a button made from a template finds the scene's one.
    eng::Ref<MainGarageManager> mg;
    bool right = false;
    bool left = false;

    void OnClick();
};
