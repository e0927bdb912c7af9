#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

// The garage's drag orbit: dragging across the 3D view (not on a widget) turns this object about
// its centre, and the turn drifts out after the pointer lets go. `reset` drops the orbit so a
// camera move can bring the rig home without the drag fighting it.
class CameraRotateAround : public eng::Component {
   public:
    float degreesPerPixel = 0.25f;
    float minPitch = -8;
    float maxPitch = 30;
    float damping = 4;  // how fast the drift dies out, per second
    bool reset = false;

    void Update() override;

    // Turns the orbit by a drag of `pixels` (x turns about y, y tilts); the input hooks call it.
    void Drag(eng::Vec2 pixels);
    bool Dragging() const { return dragging; }

   private:
    bool dragging = false;
    bool orbiting = false;  // the orbit owns the rotation until the next reset
    static bool PointerOverWidget(eng::Vec2 screen);
    eng::Vec2 lastPointer{};
    eng::Vec2 velocity{};  // degrees per second of yaw (x) and pitch (y)
    float yaw = 0, pitch = 0;
};
