#pragma once
#include "engine/core/Component.h"

namespace eng {

// A car's own view from the chase camera: the rig takes these when it starts following the car.
class VehicleCameraSettings : public Component {
   public:
    float distance = 6;
    float height = 2;
};

}  // namespace eng
