#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

// The on-screen steering wheel: turned by dragging round its centre, back to the middle at
// wheelFreeSpeed degrees a frame when let go. The keyboard and a pad stick turn it too while
// the pointer is off it.
class SteeringWheel : public eng::Component {
   public:
    float maxAngle = 500;
    float wheelFreeSpeed = 10;       // degrees per frame
    float centerDeadZoneRadius = 5;  // screen pixels
    float keyTurnSpeed = 900;        // degrees per second the keys and stick turn it
    bool Interactable = true;
    float wheelAngle = 0, wheelTempAngle = 0, wheelNewAngle = 0;
    bool isHold = false;
    eng::Vec2 wheelCenter, touchPos;  // screen points
    eng::Ref<eng::Object> wheelRect;

    void Start() override;
    void Update() override;
    void OnPress(bool down);
    void OnDrag(eng::Vec3 delta);
    void OnDragEnd();

    // The angle between screen-up and the pointer seen from the centre, 0..180.
    float UnsignedAngle(eng::Vec2 point) const;

   private:
    bool keyTurning = false;
};
