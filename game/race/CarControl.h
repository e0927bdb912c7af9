#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
}
class CarEngine;

// The player's race car: the input axes (keyboard, gamepad) and the on-screen pedals and arrows.
class CarControl : public eng::Component {
   public:
    eng::Ref<eng::Button> gasButton, brakeButton, leftButton, rightButton;

    void FixedUpdate() override;

    // The reset button (R): back on the track at the car's last progress point.
    void ResetCar();

    // The steering sent last step: keys and the on-screen arrows ramp in and out as the free-roam
    // arrows do; a pad's stick goes straight through.
    float steerInput = 0;
    float rightInput = 0, leftInput = 0;
    float gravity = 5;  // fall per second of a released arrow

    // The inputs this step would send, from the axes and the held buttons, before the ramp.
    float Horizontal() const;
    float Vertical() const;
    float Jump() const;

   private:
    eng::Ref<CarEngine> car;
};

// The race's in-car camera: rides at the driver's eye point and widens its view with speed.
class DriverCam : public eng::Component {
   public:
    eng::Ref<CarEngine> _car;
    eng::Ref<eng::Object> _target;
    float _rotationalDamping = 15;
    float _virtualSensitivy = 1;
    eng::Ref<eng::Component> _cam;
    float _defaultFOV = 60;

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
};
