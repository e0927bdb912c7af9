#pragma once
#include "engine/core/Component.h"

// Tilt steering: the device's sideways lean times the sensitivity, unclamped. Without an
// accelerometer the desktop input leans an imaginary device with the arrows, A/D and the sticks.
class AccelerometerInputSetter : public eng::Component {
   public:
    static inline float sensitivity = 0.8f;

    void Update() override;
    static void ResetForTests() { sensitivity = 0.8f; }
};
