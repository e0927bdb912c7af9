#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A sphere around `center`; the radius grows with the largest scale axis.
class SphereCollider : public Collider {
   public:
    float radius = 0.5f;
};

}  // namespace eng
