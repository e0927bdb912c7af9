#pragma once
#include "engine/core/Component.h"
#include "game/core/TheManager.h"

// The nitro button: boost while held; the effect shows only with gas and a tank worth using.
class NOSButton : public eng::Component {
   public:
    // Its state and the car's nitro bonus are class-wide: TheManager::controls.
    void OnPress(bool down);
};
