#pragma once
#include "engine/ui/UITween.h"

namespace eng {

// Fades the object's panel (its alpha) or, without a panel, its widget colour's alpha.
class TweenAlpha : public UITween {
   public:
    float from = 0;
    float to = 1;

   protected:
    void Apply(float e) override;
};

}  // namespace eng
