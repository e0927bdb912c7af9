#pragma once
#include "engine/core/Component.h"

// The nitro button: boost while held; the effect shows only with gas and a tank worth using.
class NOSButton : public eng::Component {
   public:
    static inline float extraNos = 0;  // the car's nitro bonus, from its nitro level
    static inline bool pressed = false;

    void OnPress(bool down);
    static void ResetForTests() {
        extraNos = 0;
        pressed = false;
    }
};
