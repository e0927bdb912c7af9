#pragma once
#include "engine/ui/UITween.h"

namespace eng {

// Turns the object through local Euler angles, the values as written: 0 to 360 is a whole turn.
class TweenRotation : public UITween {
   public:
    Vec3 from{};
    Vec3 to{};

   protected:
    void Apply(float e) override;
};

}  // namespace eng
