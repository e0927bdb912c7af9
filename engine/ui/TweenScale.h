#pragma once
#include "engine/ui/UITween.h"

namespace eng {

// Scales the object (local scale).
class TweenScale : public UITween {
   public:
    Vec3 from{1, 1, 1};
    Vec3 to{1, 1, 1};

   protected:
    void Apply(float e) override;
};

}  // namespace eng
