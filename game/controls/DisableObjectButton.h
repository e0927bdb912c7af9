#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// A button that hides one object when clicked.
class DisableObjectButton : public eng::Component {
   public:
    eng::Ref<eng::Object> objectToDisable;
    void OnClick();
};
