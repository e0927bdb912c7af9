#pragma once
#include "engine/core/Component.h"

namespace eng {
class Widget;
class Slider;
}  // namespace eng

// Removes short-lived effects (explosions, popups) after `time` seconds of game time.
class TimedDestroyer : public eng::Component {
   public:
    float time = 1;
    void Awake() override;
};

// The same for effects spawned in numbers; `i` is kept for the scenes that set it.
class TimedDestroyerMultiple : public eng::Component {
   public:
    float time = 1;
    int i = 0;
    void Awake() override;
};

// Fades its widget out over `duration` and then removes the object.
class StartAlphaFaderUpdate : public eng::Component {
   public:
    eng::Ref<eng::Widget> widget;
    float value = 1;
    float duration = 1;
    void Awake() override;
    void Update() override;
};

// Fades its widget in over `duration` and stays.
class AlphaFaderClose : public eng::Component {
   public:
    eng::Ref<eng::Widget> widget;
    float value = 0;
    float duration = 1;
    void Awake() override;
    void Update() override;
};

// Empties a slider in `time` seconds: the double-drift window runs out this way.
class SliderDecreaseValueOverTime : public eng::Component {
   public:
    eng::Ref<eng::Slider> slider;
    float time = 1;
    void Update() override;
};

// Heavy details show only near the gameplay camera.
class DistanceDisableObject : public eng::Component {
   public:
    float distance = 100;
    eng::Ref<eng::Object> objectToDisable;
    void Update() override;
};
