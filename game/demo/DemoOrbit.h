#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

// Swings the demo camera round the stage with the horizontal axis (the arrow keys, A and D),
// always looking the same way at it.
class DemoOrbit : public eng::Component {
   public:
    eng::Vec3 center{0, 0, 0};
    float degreesPerSecond = 45;

    void Update() override;
};
