#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A sphere around `center`; the radius grows with the largest scale axis.
class SphereCollider : public Collider {
   public:
    float radius = 0.5f;
    void ShapeParams(std::array<float, 16>& k) const override {
        k[4] = 2;
        k[5] = radius;
    }
};

}  // namespace eng
