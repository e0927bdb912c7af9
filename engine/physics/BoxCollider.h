#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A box of `size` (local units, scaled by the object's scale) around `center`.
class BoxCollider : public Collider {
   public:
    Vec3 size{1, 1, 1};
    void ShapeParams(std::array<float, 16>& k) const override {
        k[4] = 1;
        k[5] = size.x;
        k[6] = size.y;
        k[7] = size.z;
    }
};

}  // namespace eng
