#pragma once
#include "engine/core/Component.h"

// A slowly turning display disc: the car stands still on its wheels while the rim lights circle.
class GarageTurntable : public eng::Component {
   public:
    float degreesPerSecond = 6;
    void Update() override;
};
