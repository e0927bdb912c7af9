#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace eng {
class Object;
class Label;
class Button;
class Texture;
}  // namespace eng

// The garage's small UI verbs, shared by its screens, so each screen reads as the steps it takes.
namespace GarageUi {

using ObjRef = eng::Ref<eng::Object>;
using LabelRef = eng::Ref<eng::Label>;
using ButtonRef = eng::Ref<eng::Button>;

// A coordinate given as Keep to MoveTo or RotateTo keeps its value at the time of the call.
inline constexpr float Keep = 1e30f;

void Show(const ObjRef& o);
void Hide(const ObjRef& o);
void SetAlpha(const ObjRef& o, float alpha);
void SetText(const LabelRef& label, const std::string& text);
void FadeIn(const ObjRef& o);  // alpha 0, shown, its alpha tween restarted
// Plays the object's preset tween of that kind ("TweenAlpha", "TweenScale", ...) from its start.
void RestartTween(const ObjRef& o, const char* tweenType);
void PlayAlpha(eng::Object& o, float from, float to);  // its alpha tween, run between the two
// How opaque a disabled button with a panel is drawn.
constexpr float kDisabledAlpha = 0.3f;
void SetButtonEnabled(eng::Button& button, bool enabled);
void SetButtonColor(eng::Button& button, eng::Color color);
void SetCaption(const ObjRef& button, const std::string& text);
void ShowTexture(eng::Object& view, const std::shared_ptr<eng::Texture>& texture);
// Tween-service moves.
void MoveTo(const ObjRef& o, eng::Vec3 target, float seconds, const char* ease = "easeInOutCubic", bool local = false);
void RotateTo(const ObjRef& o, eng::Vec3 euler, float seconds, const char* ease = "easeInOutCubic", bool local = false);

}  // namespace GarageUi
