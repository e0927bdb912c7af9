#pragma once
#include <string>

#include "engine/core/Component.h"

// The scenes "CarShop" and "TuningShop" that the shops on the road lead to: each is the garage
// opened on one of its screens. The entrance carries itself through the loader into the garage,
// waits for the garage's own start, asks for the screen and goes.
class ShopEntrance : public eng::Component {
   public:
    std::string garageOperation;  // "OpenCars", "OpenUpgrade"

    void Awake() override;
    void Update() override;

   private:
    int garageFrames = 0;
};
