#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace eng {
class Widget;
}

// The finger on a colour area: while `pressing`, the point under the pointer (0..1 across the
// widget on this object, y up) moves the thumb and goes to the receiver's components as
// "MyOnDrag". Horizontal handles (the hue strip) follow only x.
class ColorDragHandle : public eng::Component {
   public:
    bool pressing = false;
    bool horizontalOnly = false;
    eng::Ref<eng::Widget> thumb;
    // Takes "MyOnDrag"; this object when empty.
    eng::Ref<eng::Object> receiver;

    // Puts the thumb at a point of the area without telling anyone.
    void SetPoint(eng::Vec2 point);
    eng::Vec2 Point() const { return point; }
    // The pointer's place on the area, clamped to it.
    eng::Vec2 PointerPoint() const;

    void Update() override;

   private:
    eng::Vec2 point{0.5f, 0.5f};
    eng::Vec2 lastSent{-1, -1};
};
