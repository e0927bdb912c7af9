#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

// A pivot the player turns by dragging over the orbit button: yaw with the drag across, pitch
// with the drag up and down, limited to look neither under the ground nor straight down.
class CameraRotateAroundObject : public eng::Component {
   public:
    float xStarted = 0, yStarted = 0, xCurrent = 0, yCurrent = 0, xDifference = 0, yDifference = 0;
    float xStartedPivot = 0, yStartedPivot = 0;
    bool touched = false, reset = false;
    float xStop = 49.9f;
    eng::Vec3 rotateTo{};
    eng::Ref<eng::Object> b, bi;

    void Start() override;
    void Update() override;

   private:
    void LimitPitch();
};

// The free-fly camera for looking round a scene: mouse to turn, arrows or WASD to fly, E and Q
// up and down, Shift fast and Control slow.
class Camera_Flyby : public eng::Component {
   public:
    float cameraSensitivity = 400;
    float climbSpeed = 100;
    float normalMoveSpeed = 100;
    float slowMoveFactor = 0.25f;
    float fastMoveFactor = 4;
    float rotationX = 0, rotationY = 0;
    bool cursorLocked = false;

    void Start() override;
    void Update() override;

   private:
    eng::Vec2 lastMouse;
};
