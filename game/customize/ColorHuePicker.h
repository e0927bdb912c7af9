#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

class ColorDragHandle;

// The hue strip of the colour picker. It sits beside the paint applier, under the same parent;
// the strip it drives may be elsewhere (the applier's messages also reach every widget under that
// parent, and a widget takes "SetColor" as its own tint). Colours arrive packed as (hue,
// saturation, brightness, alpha), the form the paint applier sends.
class ColorHuePicker : public eng::Component {
   public:
    // The strip's drag handle; the one on this object when empty.
    eng::Ref<ColorDragHandle> handle;

    // The picker shows a colour: the thumb goes to its hue.
    void SetColor(eng::Color hsb);
    // The finger moved the thumb: the paint applier under this picker's parent takes the hue.
    void MyOnDrag(eng::Vec3 point);
};
