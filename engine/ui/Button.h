#pragma once
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Widget.h"

namespace eng {

// A pressable widget. It takes the pointer through a Widget on its object (or a child widget,
// whose hits reach the nearest button above it). Press and release call onPress and onRelease
// (a pedal is a press-and-hold button); a press and release on the same button is a click and
// calls onClick. A disabled button takes the pointer but does nothing and shows disabledColor.
// A held button whose object is hidden lets go (onRelease, no click).
//
// With colorTint the button owns its target's colour: defaultColor is the colour it shows at
// rest (set it to the look wanted), the state colours replace it while hovered, pressed or
// disabled. The colour is written only when the state colour changes, so a tween of the same
// widget's colour is not undone every frame.
//
// Besides the bindings, the object receives the messages "OnPress" (true on press, false on
// release), "OnClick", "OnDragStart", "OnDrag" (the pointer's movement in UI units) and
// "OnDragEnd", so game components on it can act without bindings.
class Button : public Component {
   public:
    std::vector<Binding> onClick;
    std::vector<Binding> onPress;
    std::vector<Binding> onRelease;
    Color defaultColor = Color::White();
    Color hoverColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool isEnabled = true;
    // Whether the button sets its target's colour by state; the target defaults to the widget
    // on the button's object.
    bool colorTint = true;
    Ref<Widget> targetGraphic;
    // Held down by a pointer or a script.
    bool pressed = false;

    void SetIsEnabled(bool enabled);
    bool IsPressed() const { return pressed; }
    bool IsHovered() const { return hovered; }
    Widget* Target() const;
    // The colour for the present state.
    Color StateColor() const;
    // Puts the state colour on the target when it changed since the last time.
    void ApplyTint();

    void OnEnable() override;
    void OnDisable() override;
    void CopyFrom(const Component& original) override;

    // Pointer events, from the UI system and its script calls.
    void NotifyPress();
    void NotifyRelease(bool click);
    void SetHovered(bool h);

   private:
    bool hovered = false;
    bool tinted = false;
    Color lastTint{};
};

// Whether a binding's target and component are still there (calls made on the way out).
bool BindingReachable(const Binding& b);

}  // namespace eng
