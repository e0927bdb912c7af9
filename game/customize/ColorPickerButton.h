#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ColorDragHandle;

// A touch on the colour controls: the handle follows the finger, and the change can be bought.
class ColorPickerButton : public eng::Component {
   public:
    eng::Ref<ColorDragHandle> draggable;

    void OnPress(bool pressed);
};
