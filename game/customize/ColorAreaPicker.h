#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace eng {
class Widget;
}
class ColorDragHandle;

// The saturation and brightness area of the colour picker: saturation left to right,
// brightness bottom to top, drawn over the pure colour of the present hue. Like the hue picker
// it sits beside the paint applier and drives an area that may be elsewhere.
class ColorAreaPicker : public eng::Component {
   public:
    // The area's drag handle; the one on this object when empty.
    eng::Ref<ColorDragHandle> handle;
    // Takes the pure hue colour (the widget on this object when empty).
    eng::Ref<eng::Widget> hueBackground;
    // Shows the picked colour itself; optional.
    eng::Ref<eng::Widget> swatch;

    void SetColor(eng::Color hsb);
    void OnColorChange(eng::Color hsb);
    void MyOnDrag(eng::Vec3 point);

   private:
    void ShowColor(eng::Color hsb);
};
