#pragma once
#include "engine/ui/UITween.h"

namespace eng {

// Moves the object's local position.
class TweenPosition : public UITween {
   public:
    Vec3 from{};
    Vec3 to{};

   protected:
    void Apply(float e) override;
};

}  // namespace eng
