#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The race's pause menu (the race menu template): stops the race clock while open and offers the
// way on, a restart and the way back to the garage.
class RaceMenu : public eng::Component {
   public:
    eng::Ref<eng::Object> pausePanel, pauseButton;
    bool paused = false;

    void OnDisable() override;
    void Pause();
    void Resume();
    void Restart();
    void Garage();
};

class CarEngine;

namespace eng {
class AudioSource;
}

// A race car's engine note: pitch with the revolutions, loudness with the throttle.
class RaceEngineSound : public eng::Component {
   public:
    eng::Ref<CarEngine> car;
    eng::Ref<eng::AudioSource> source;
    float idlePitch = 0.55f;
    float topPitch = 1.9f;
    float topRpm = 6000;
    float idleVolume = 0.25f;
    float fullVolume = 0.7f;

    void Start() override;
    void Update() override;
};
