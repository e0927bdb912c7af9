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

    // The inputs this step would send, from the axes and the held buttons.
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
