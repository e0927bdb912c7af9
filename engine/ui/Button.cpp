/*
 * Turns pointer events into pressed and hovered states, binding calls and a tint on the target
 * widget. A press or release changes `pressed` first, then the tint, and calls the bindings last,
 * so a binding already finds the button in its new state. The button is known to the UI system
 * only between OnEnable and OnDisable.
 */
#include "engine/ui/Button.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace eng {

bool BindingReachable(const Binding& b) {
    Object* o = b.target.Get();
    if (!o || o->IsDestroyed()) return false;
    auto dot = b.call.find('.');
    // The part before the dot names a component: "Door.Open" needs a "Door" on the target, while
    // "Open" needs only the living object.
    return dot == std::string::npos || o->GetComponentByName(b.call.substr(0, dot)) != nullptr;
}

void Button::SetIsEnabled(bool enabled) {
    isEnabled = enabled;
    ApplyTint();
}

Widget* Button::Target() const {
    if (Widget* w = targetGraphic.Get()) return w;
    return OwnerObject() ? GetObject().GetComponent<Widget>() : nullptr;
}

Color Button::StateColor() const {
    // The order is the priority: a disabled button looks disabled even while held or hovered.
    if (!isEnabled) return disabledColor;
    if (pressed) return pressedColor;
    if (hovered) return hoverColor;
    return defaultColor;
}

void Button::ApplyTint() {
    if (!colorTint) return;
    Widget* w = Target();
    if (!w) return;
    // Only on a change, so an alpha or colour tween on the same widget is not undone each frame.
    Color c = StateColor();
    if (tinted && c == lastTint) return;
    w->color = c;
    lastTint = c;
    tinted = true;
}

void Button::OnEnable() {
    UISystem::Ensure(GetWorld()).AddButton(this);
    ApplyTint();
}

void Button::OnDisable() {
    // A held button that disappears lets go, so a pedal does not stay down. Its scene may be
    // going away, so only targets still there hear of it.
    if (pressed) {
        // Cleared before the bindings run, so a release that comes in from one of them finds
        // nothing held and returns.
        pressed = false;
        for (auto& b : onRelease)
            if (BindingReachable(b)) b.Invoke();
    }
    hovered = false;
    if (auto* ui = GetWorld().GetSystem<UISystem>()) ui->RemoveButton(this);
}

void Button::CopyFrom(const Component&) {
    // With `tinted` cleared, the copy's next ApplyTint writes its colour even when it equals
    // `lastTint`.
    pressed = false;
    tinted = false;
}

void Button::NotifyPress() {
    if (!isEnabled) return;
    pressed = true;
    ApplyTint();
    InvokeAll(onPress);
}

void Button::NotifyRelease(bool click) {
    if (!pressed) return;
    pressed = false;
    ApplyTint();
    InvokeAll(onRelease);
    // `isEnabled` is read after the release bindings: a button disabled while held, or by one of
    // them, still lets go but does not click.
    if (click && isEnabled) InvokeAll(onClick);
}

void Button::SetHovered(bool h) {
    hovered = h;
    ApplyTint();
}

}  // namespace eng

using namespace eng;

CARSHOP_COMPONENT(Button) {
    t.Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease)
        .Field("defaultColor", &Button::defaultColor)
        .Field("hoverColor", &Button::hoverColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("isEnabled", &Button::isEnabled)
        .Field("colorTint", &Button::colorTint)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("pressed", &Button::pressed)
        .Method("SetEnabled", &Button::SetIsEnabled);
}
