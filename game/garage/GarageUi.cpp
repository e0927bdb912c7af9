// The garage's small UI verbs: show, hide, fade, label texts, button states and tween-service moves.
#include "game/garage/GarageUi.h"

#include <memory>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureView.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenService.h"
#include "engine/ui/UITween.h"
#include "engine/ui/Widget.h"
#include "game/core/Texts.h"
#include "game/market/MarketUi.h"

void GarageUi::Show(const ObjRef& o) { o->SetActive(true); }
void GarageUi::Hide(const ObjRef& o) { o->SetActive(false); }

// A panel takes precedence when the object has both, and the widget is then left alone. An object
// with neither stops the caller.
void GarageUi::SetAlpha(const ObjRef& o, float alpha) {
    eng::Object& object = *o;
    if (auto* panel = object.GetComponent<eng::Panel>())
        panel->SetAlpha(alpha);
    else if (auto* widget = object.GetComponent<eng::Widget>())
        widget->SetAlpha(alpha);
    else
        eng::ThrowMissing(object.Path() + " has neither a panel nor a widget to fade");
}

void GarageUi::SetText(const LabelRef& label, const std::string& text) { label->SetText(Localized(text)); }

// The order matters: alpha goes to 0 before the object is shown, so it does not appear at full
// strength for a moment. The object must carry a TweenAlpha to bring it back up.
void GarageUi::FadeIn(const ObjRef& o) {
    SetAlpha(o, 0);
    Show(o);
    RestartTween(o, "TweenAlpha");
}

// The cast gives null both when the component is absent and when it is not a tween, so either case
// ends in the same message.
void GarageUi::RestartTween(const ObjRef& o, const char* tweenType) {
    eng::Object& object = *o;
    auto* tween = dynamic_cast<eng::UITween*>(object.GetComponentByName(tweenType));
    eng::Need(tween, std::string(tweenType) + " on " + object.Path()).Restart();
}

// The new ends stay on the component, so a later RestartTween or FadeIn on this object replays
// them and not the authored ones.
void GarageUi::PlayAlpha(eng::Object& o, float from, float to) {
    eng::TweenAlpha& tween = eng::Need(o.GetComponent<eng::TweenAlpha>(), "alpha tween on " + o.Path());
    tween.from = from;
    tween.to = to;
    tween.Restart();
}

void GarageUi::SetButtonEnabled(eng::Button& button, bool enabled) {
    button.SetIsEnabled(enabled);
    // The tint reaches only the button's own picture; a button with a panel fades its icon with it,
    // so an arrow at the end of its list reads as off at a glance.
    if (auto* panel = button.GetObject().GetComponent<eng::Panel>()) panel->alpha = enabled ? 1.0f : kDisabledAlpha;
}

// Changes the default colour alone; whether the button is enabled is not affected.
void GarageUi::SetButtonColor(eng::Button& button, eng::Color color) { button.defaultColor = color; }

void GarageUi::SetCaption(const ObjRef& button, const std::string& text) {
    eng::Need(button->GetComponentInChildren<eng::Label>(true), "caption on " + button->Path())
        .SetText(Localized(text));
}

void GarageUi::ShowTexture(eng::Object& view, const std::shared_ptr<eng::Texture>& texture) {
    eng::Need(view.GetComponent<eng::TextureView>(), "texture view on " + view.Path()).SetTexture(texture);
}

namespace {
// The axes a target names; a Keep coordinate is left to whatever else moves it.
eng::TweenOptions Axes(eng::Vec3 target, bool local) {
    eng::TweenOptions options;
    options.local = local;
    // Keep is recognised by exact comparison, so callers must pass the constant itself and not a
    // value computed from it. {Keep, 240, Keep} yields the y axis only.
    options.axes = (target.x != GarageUi::Keep ? eng::AxisX : 0) | (target.y != GarageUi::Keep ? eng::AxisY : 0) |
                   (target.z != GarageUi::Keep ? eng::AxisZ : 0);
    return options;
}
// Puts 0 in place of Keep so that the marker value never reaches the tween service as a
// coordinate. The 0 has no effect, because Axes leaves that axis out: {Keep, 240, Keep} becomes
// {0, 240, 0} with only y moving.
eng::Vec3 Filled(eng::Vec3 v) {
    auto f = [](float c) { return c == GarageUi::Keep ? 0.0f : c; };
    return {f(v.x), f(v.y), f(v.z)};
}
}  // namespace

// Axes must be given the original target. After Filled a kept axis looks like a real 0, and the
// object would be pulled there.
void GarageUi::MoveTo(const ObjRef& o, eng::Vec3 target, float seconds, const char* ease, bool local) {
    eng::TweenService::MoveTo(&*o, Filled(target), seconds, ease, Axes(target, local));
}

// Same pairing as MoveTo, with Keep holding back single Euler angles.
void GarageUi::RotateTo(const ObjRef& o, eng::Vec3 euler, float seconds, const char* ease, bool local) {
    eng::TweenService::RotateTo(&*o, Filled(euler), seconds, ease, Axes(euler, local));
}
