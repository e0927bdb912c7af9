#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The brake pedal: full brake while held, with the brake lights up.
class BrakeButton : public eng::Component {
   public:
    eng::Ref<eng::Object> brakeSpritePivot;
    void OnPress(bool down);
};

// A button that only lights the brake lights while held (no braking).
class BrakeButtonForLight : public eng::Component {
   public:
    void OnPress(bool down);
};
