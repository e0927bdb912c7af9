#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A box of `size` (local units, scaled by the object's scale) around `center`.
class BoxCollider : public Collider {
   public:
    Vec3 size{1, 1, 1};
};

}  // namespace eng
