// The garage's small UI verbs: show, hide, fade, label texts, button states and tween-service moves.
#include <unordered_map>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureView.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenService.h"
#include "engine/ui/UIRoot.h"
#include "game/garage/MainGarageManager.h"

void MainGarageManager::Show(const ObjRef& o) { o->SetActive(true); }
void MainGarageManager::Hide(const ObjRef& o) { o->SetActive(false); }

// The panel is tried first, so an object with both a panel and another widget fades through its
// panel. With neither, the call fails with the object's path instead of silently leaving it
// visible.
void MainGarageManager::SetAlpha(const ObjRef& o, float alpha) {
    eng::Object& object = *o;
    if (auto* panel = object.GetComponent<eng::Panel>())
        panel->SetAlpha(alpha);
    else if (auto* widget = object.GetComponent<eng::Widget>())
        widget->SetAlpha(alpha);
    else
        eng::ThrowMissing(object.Path() + " has neither a panel nor a widget to fade");
}

// Fixed captions the garage sets from code; the scene's own labels carry their Chinese in the data.
std::string GarageCaption(const std::string& text) {
    // Built once, on the first call, and kept for the run. Keys match exactly, capitals and spaces
    // included: "RIMS" is found, "Rims" is not.
    static const std::unordered_map<std::string, std::string> zh = {
        {"GARAGE", "车库"},
        {"CUSTOMIZE", "定制"},
        {"UPGRADE", "升级"},
        {"PARTS", "配件"},
        {"START", "出发"},
        {"PAINT", "喷漆"},
        {"PLATE", "电镀"},
        {"INSTALL", "安装"},
        {"APPLY", "应用"},
        {"FULL BODY PAINT", "全车喷漆"},
        {"RIMS PAINT", "轮毂喷漆"},
        {"CALIPER PAINT", "卡钳喷漆"},
        {"HOOD PAINT", "引擎盖喷漆"},
        {"ROOF PAINT", "车顶喷漆"},
        {"SPOILER PAINT", "尾翼喷漆"},
        {"FULL BODY METAL", "全车金属"},
        {"RIMS METAL", "轮毂金属"},
        {"CALIPER METAL", "卡钳金属"},
        {"HOOD METAL", "引擎盖金属"},
        {"ROOF METAL", "车顶金属"},
        {"SPOILER METAL", "尾翼金属"},
        {"PLAIN VINYLS", "单色拉花"},
        {"COLORFUL VINYLS", "彩色拉花"},
        {"CAMOUFLAGE VINYLS", "迷彩拉花"},
        {"LEDS", "底灯"},
        {"WINDOW TINT", "车窗膜"},
        {"RIMS", "轮毂"},
        {"TUNING STANCE", "姿态调校"},
    };
    // The language is asked on every call, so a change of language shows only in captions set
    // after it; labels already filled keep their text until they are set again.
    if (!IsChineseLanguage()) return text;
    auto it = zh.find(text);
    // Text without an entry comes back unchanged, so prices, names and other composed strings can
    // go through here too.
    return it == zh.end() ? text : it->second;
}

void MainGarageManager::SetText(const LabelRef& label, const std::string& text) { label->SetText(GarageCaption(text)); }

// Alpha goes to 0 before the object is shown, so it does not flash at its old opacity before the
// tween takes over. The object needs its own "TweenAlpha" component as well as a panel or widget.
void MainGarageManager::FadeIn(const ObjRef& o) {
    SetAlpha(o, 0);
    Show(o);
    RestartTween(o, "TweenAlpha");
}

// Finds the tween by its type name. The cast yields null both for a missing component and for one
// that is not a tween, so both cases end in the same error, naming the type and the object.
void MainGarageManager::RestartTween(const ObjRef& o, const char* tweenType) {
    eng::Object& object = *o;
    auto* tween = dynamic_cast<eng::UITween*>(object.GetComponentByName(tweenType));
    eng::Need(tween, std::string(tweenType) + " on " + object.Path()).Restart();
}

// The end points are written before the restart so that the run uses them. They stay on the
// component, so a later plain restart of this tween replays the last pair given here.
void MainGarageManager::PlayAlpha(eng::Object& o, float from, float to) {
    eng::TweenAlpha& tween = eng::Need(o.GetComponent<eng::TweenAlpha>(), "alpha tween on " + o.Path());
    tween.from = from;
    tween.to = to;
    tween.Restart();
}

void MainGarageManager::SetButtonEnabled(eng::Button& button, bool enabled) { button.SetIsEnabled(enabled); }

void MainGarageManager::SetButtonColor(eng::Button& button, eng::Color color) { button.defaultColor = color; }

// The label is looked for beneath the button, so callers pass the button itself; the text gets the
// same translation as in SetText.
void MainGarageManager::SetCaption(const ObjRef& button, const std::string& text) {
    eng::Need(button->GetComponentInChildren<eng::Label>(true), "caption on " + button->Path())
        .SetText(GarageCaption(text));
}

void MainGarageManager::ShowTexture(eng::Object& view, const std::shared_ptr<eng::Texture>& texture) {
    eng::Need(view.GetComponent<eng::TextureView>(), "texture view on " + view.Path()).SetTexture(texture);
}

eng::Vec2 MainGarageManager::ScreenSize() const {
    return eng::Need(uiRootObject->GetComponent<eng::UIRoot>(), "UI root on " + uiRootObject->Path()).ScreenSize();
}

namespace {
// The axes a target names; a Keep coordinate is left to whatever else moves it.
eng::TweenOptions Axes(eng::Vec3 target, bool local) {
    // Each coordinate is compared with Keep exactly, so callers must pass Keep itself, not a value
    // computed from it. A target of {Keep, 50, Keep} gives AxisY alone.
    eng::TweenOptions options;
    options.local = local;
    options.axes = (target.x != MainGarageManager::Keep ? eng::AxisX : 0) |
                   (target.y != MainGarageManager::Keep ? eng::AxisY : 0) |
                   (target.z != MainGarageManager::Keep ? eng::AxisZ : 0);
    return options;
}
// Replaces Keep with 0 so the marker never reaches the tween service as a coordinate. {Keep, 50,
// Keep} becomes {0, 50, 0}; the zeros are not destinations, because Axes leaves those two axes
// out.
eng::Vec3 Filled(eng::Vec3 v) {
    auto f = [](float c) { return c == MainGarageManager::Keep ? 0.0f : c; };
    return {f(v.x), f(v.y), f(v.z)};
}
}  // namespace

// Axes must get the original target, not the filled one: after Filled, a Keep looks like a real 0
// and the object would be sent to 0 on that axis.
void MainGarageManager::MoveTo(const ObjRef& o, eng::Vec3 target, float seconds, const char* ease, bool local) {
    eng::TweenService::MoveTo(&*o, Filled(target), seconds, ease, Axes(target, local));
}

// Same scheme as MoveTo, with Keep applied to each Euler angle separately.
void MainGarageManager::RotateTo(const ObjRef& o, eng::Vec3 euler, float seconds, const char* ease, bool local) {
    eng::TweenService::RotateTo(&*o, Filled(euler), seconds, ease, Axes(euler, local));
}
