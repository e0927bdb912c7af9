#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class TrafficManager;
class Object;

// On every traffic car template: tells the manager when something hits the car, and turns the
// drawn wheels by the speed the manager drives it at (the wheels are not simulated).
class TrafficCar : public Component {
   public:
    std::vector<Ref<Object>> wheels;
    float wheelRadius = 0.34f;

    // Set by the manager.
    Ref<TrafficManager> manager;
    float speed = 0;  // m/s along its lane while driven
    bool hit = false;

    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

   private:
    float wheelAngle = 0;
};

}  // namespace eng
