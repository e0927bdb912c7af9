/*
 * Passes tween requests to the UI system of the object's world, keeping no state of its own.
 * Starting a tween demands an object in a world and throws otherwise, while stopping and querying
 * treat a missing object, world or system as nothing to do.
 */
#include "engine/ui/TweenService.h"

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {

// The null test must come first, since the second message reads the object's path.
UISystem& SystemOf(const Object* object) {
    if (!object) ThrowMissing("a tween of a missing object");
    if (!object->WorldPtr()) ThrowMissing("a tween of " + object->Path() + ", which is in no world");
    return UISystem::Ensure(object->GetWorld());
}

}  // namespace

TweenId TweenService::MoveTo(Object* object, Vec3 target, float seconds, std::string_view easing,
                             TweenOptions options) {
    return SystemOf(object).StartTween(UISystem::TweenKind::Move, object, target, seconds, easing, std::move(options));
}

TweenId TweenService::RotateTo(Object* object, Vec3 eulerTarget, float seconds, std::string_view easing,
                               TweenOptions options) {
    return SystemOf(object).StartTween(UISystem::TweenKind::Rotate, object, eulerTarget, seconds, easing,
                                       std::move(options));
}

TweenId TweenService::ScaleTo(Object* object, Vec3 target, float seconds, std::string_view easing,
                              TweenOptions options) {
    return SystemOf(object).StartTween(UISystem::TweenKind::Scale, object, target, seconds, easing, std::move(options));
}

void TweenService::Stop(Object* object) {
    // Looks the system up without ensuring one: where there is no UI system, there is no tween to
    // stop.
    if (object && object->WorldPtr())
        if (auto* ui = object->GetWorld().GetSystem<UISystem>()) ui->StopTweens(object);
}

void TweenService::Stop(TweenId id) {
    // An id names no object to find a world through, so the current world's system is asked.
    if (World* w = World::CurrentPtr())
        if (auto* ui = w->GetSystem<UISystem>()) ui->StopTween(id);
}

bool TweenService::IsTweening(const Object* object) {
    if (!object || !object->WorldPtr()) return false;
    auto* ui = object->GetWorld().GetSystem<UISystem>();
    return ui && ui->IsTweening(object);
}

}  // namespace eng
