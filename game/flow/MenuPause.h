#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/ui/Widget.h"

namespace eng {
class Sprite;
}

// The pause toggle of the simple pause menu: stops time and sound while on.
class MenuPause : public eng::RaycastFilter {
   public:
    bool isOn = false;  // the toggle's state
    bool paused = false;

    void Awake() override;
    void Start() override;

    void MenuOn();
    void MenuOff();
    // The toggle changed (bound to its click).
    void OnToggle(bool on);
    void Toggle() { OnToggle(!isOn); }

    // A pointer counts on the image only where its picture is not see-through.
    bool IsRaycastLocationValid(eng::Vec2 screenPoint) const override;

   private:
    eng::Ref<eng::Sprite> image;
    bool readable = false;
};
