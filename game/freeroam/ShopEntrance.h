#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

// The garage screen a shop on the road opens, named by the garage operation that opens it.
enum class ShopScreen { OpenCars, OpenUpgrade };
CARSHOP_ENUM_NAMES(ShopScreen, "OpenCars", "OpenUpgrade");

// The scenes "CarShop" and "TuningShop" that the shops on the road lead to: each is the garage
// opened on one of its screens. The entrance carries itself through the loader into the garage,
// waits for the garage's own start, asks for the screen and goes.
class ShopEntrance : public eng::Component {
   public:
    ShopScreen garageOperation = ShopScreen::OpenCars;

    void Awake() override;
    void Update() override;

   private:
    int garageFrames = 0;
};
