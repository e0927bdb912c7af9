#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace eng {
class Rigidbody;
}

// Swings its object to the z angle and back for ever: the parkour hammers.
class HammerMover : public eng::Component {
   public:
    float rotateZ = 0;
    void Start() override;
};

// Slides its object by moveDistance (local space) and back for ever.
class PlatformMover : public eng::Component {
   public:
    eng::Vec3 moveDistance{};
    float movingTime = 1;
    void Start() override;
};

// Turns a body through the physics, so that what stands on it is carried along.
class RigidbodyRotator : public eng::Component {
   public:
    eng::Ref<eng::Rigidbody> rb;
    eng::Vec3 velocity{};
    eng::Quat dr{};
    void FixedUpdate() override;
};

// Signs and turbines; `local` ones keep turning in the pause menu.
class RotateGameObject : public eng::Component {
   public:
    float rot_speed_x = 0;
    float rot_speed_y = 0;
    float rot_speed_z = 0;
    bool local = false;
    bool useUnscaledTime = false;
    void LateUpdate() override;
};

// Degrees per physics step about its own x axis: wheels and radar dishes tied to the simulation.
class BasicTurner : public eng::Component {
   public:
    float speed = 0;
    void FixedUpdate() override;
};
