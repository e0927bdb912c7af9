#pragma once
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace eng {

class Sprite;
class Widget;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value picked along the rectangle of the widget on the slider's object: pressing or dragging
// puts the value under the pointer. onValueChanged receives the value as its argument when a
// binding has none. The optional fill sprite shows the value as its fill amount; the optional
// thumb is anchored at the value's place along its parent.
class Slider : public Component {
   public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
    std::vector<Binding> onValueChanged;
    Ref<Sprite> fill;
    Ref<Widget> thumb;

    // Sets the value (clamped, rounded with wholeNumbers) and always tells onValueChanged, so a
    // menu that sets a slider also refreshes what the slider drives.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    // Puts the value under a screen point; tells onValueChanged only when the value changed.
    void SetFromScreenPoint(Vec2 screen);
    void UpdateVisuals();

    void Start() override { SetValueWithoutNotify(value); }

   private:
    float Fit(float v) const;
};

}  // namespace eng
