#pragma once
#include "engine/core/Component.h"

// One steering arrow. Both arrows share one pair of side inputs, each rising while its arrow is
// held and falling otherwise; the steer input is right minus left.
class ArrowsControlButton : public eng::Component {
   public:
    bool right = false, left = false;  // which arrow this is
    bool rpressing = false, lpressing = false;
    float gravity = 5;                    // fall per second
    static inline float sensitivity = 2;  // rise per second
    static inline float rightInput = 0, leftInput = 0;

    void Update() override;
    void OnPress(bool down);
    static void ResetForTests() {
        sensitivity = 2;
        rightInput = leftInput = 0;
    }
};
