#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MenuController;

// A timed challenge's countdown: shows the time left and reports the failure once at zero.
class TimerObject : public eng::Component {
   public:
    float time = 0;
    eng::Ref<MenuController> mc;

    void Update() override;
    // "mm:ss:hh", hundredths rounded to the nearest.
    static std::string Format(float seconds);
};
