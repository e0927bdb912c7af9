#pragma once
#include "engine/core/Component.h"
#include "game/core/TheManager.h"

// Tilt steering: the device's sideways lean times the sensitivity, unclamped. Without an
// accelerometer the desktop input leans an imaginary device with the arrows, A/D and the sticks.
class AccelerometerInputSetter : public eng::Component {
   public:
    // The sensitivity is class-wide: TheManager::controls.tiltSensitivity.
    void Update() override;
};
