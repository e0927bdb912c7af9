#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class VehicleController;
class VehicleCamera;

// Drives a VehicleController from the keyboard (the test track): arrows or WASD, space for the
// handbrake (which switches the drift friction, as the game's lever does), left shift for nitro,
// R puts the car back on its wheels, T repairs, E and Q shift by hand once M turns the automatic
// gearbox off, 1 switches ABS and 2 ESP with traction control.
class KeyboardCarDriver : public Component {
   public:
    Ref<VehicleController> controller;  // empty: the one on this object or above
    Ref<VehicleCamera> cameraRig;       // shaken and re-placed on a reset
    float steerSpeed = 3;               // input per second toward the key
    float steerReturn = 5;              // input per second back to centre
    float gasRise = 8;
    float gasFall = 10;
    float boost = 2;  // boost input while nitro is held
    bool handbrakeDriftMode = true;

    void Start() override;
    void Update() override;

   private:
    VehicleController* Target();
    float gas = 0;
    float steer = 0;
    float notDrifting = 0;
};

}  // namespace eng
