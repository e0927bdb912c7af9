#pragma once
#include "engine/ui/UITween.h"

namespace eng {

// Changes the colour (alpha included) of the widget on the object.
class TweenColor : public UITween {
   public:
    Color from = Color::White();
    Color to = Color::White();

   protected:
    void Apply(float e) override;
};

}  // namespace eng
