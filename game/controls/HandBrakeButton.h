#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The handbrake lever: pulls the rear brakes and switches the car to its drift friction.
class HandBrakeButton : public eng::Component {
   public:
    eng::Ref<eng::Object> handBrakeSpritePivot;
    void OnPress(bool down);
};
