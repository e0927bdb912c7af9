#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/ui/Widget.h"

namespace eng {

class Object;

// A viewport (the widget on its object) over a content object that the pointer drags along the
// allowed axes. Released with speed, the content carries on (momentumAmount percent of the
// release speed) and slows by dampenStrength per second (exponentially). restrictWithinPanel
// springs the content back so that it covers the viewport (or stays inside it when smaller);
// dragged past an end it follows at half pace. With centerOnChild a released drag settles on
// the child the momentum would carry nearest the centre, and no restriction applies. Children
// outside the viewport are clipped: not hit, and drawn only inside ClipRect. Scrolling runs on
// real time.
class ScrollView : public Component {
   public:
    Ref<Object> content;
    bool horizontal = true;
    bool vertical = true;
    float momentumAmount = 35;
    float dampenStrength = 9;
    // The present carry-on speed, in the content's parent's units per second.
    Vec3 momentum{};
    bool restrictWithinPanel = true;
    bool centerOnChild = false;
    // How fast CenterOn settles (per second); 0 or less centres at once.
    float centerSpeed = 8;

    // Moves the content so that the child's centre comes to the viewport's centre (along the
    // allowed axes): settling at centerSpeed, or at once.
    void CenterOn(Object* child);
    void CenterOnNow(Object* child);
    void StopMomentum() { momentum = {}; }
    // The content child whose centre is nearest the viewport's centre; null without children.
    Object* CenteredChild() const;
    bool IsDragging() const { return dragging; }
    bool IsCentering() const { return centering; }
    // The viewport in screen pixels, x, y its top-left corner.
    UIRect ClipRect() const;

    // From the UI system.
    void BeginDrag();
    void Drag(Vec2 fromScreen, Vec2 toScreen);
    void EndDrag();
    void Advance(float unscaledDt);

    void OnEnable() override;
    void OnDisable() override;

   private:
    Vec3 Mask(Vec3 v) const { return {horizontal ? v.x : 0, vertical ? v.y : 0, 0}; }
    // A world point in the content's parent's space.
    Vec3 ToContentSpace(Vec3 world) const;
    Vec3 ViewportCenter() const;  // content's parent space
    Vec3 CenterOf(Object& child) const;
    // How far the content must move to sit within bounds (zero when it does).
    Vec3 Correction() const;
    Vec3 ContentTargetFor(Object& child) const;

    bool dragging = false;
    bool centering = false;
    Vec3 centerTarget{};
    Vec3 dragMoved{};
    Vec3 velocity{};
};

}  // namespace eng
