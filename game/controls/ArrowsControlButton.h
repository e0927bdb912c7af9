#pragma once
#include "engine/core/Component.h"
#include "game/core/TheManager.h"

// One steering arrow. Both arrows share one pair of side inputs, each rising while its arrow is
// held and falling otherwise; the steer input is right minus left.
class ArrowsControlButton : public eng::Component {
   public:
    bool right = false, left = false;  // which arrow this is
    bool rpressing = false, lpressing = false;
    float gravity = 5;  // fall per second; the rise and the side inputs are TheManager::controls'

    void Update() override;
    void OnPress(bool down);
};
