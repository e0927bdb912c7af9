#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
}

// Lets a button or a tween's end show or hide a panel without an operation of the controller:
// the "stay" button of a confirmation, a fader that is done.
class PanelSwitch : public eng::Component {
   public:
    eng::Ref<eng::Object> target;  // this object when unset

    void Show();
    void Hide();

   private:
    eng::Object& Target();
};
