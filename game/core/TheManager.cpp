/*
 * Answers questions about settings from the save and restarts UI tweens on request. The settings
 * are read through Prefs at each call, so a saved change shows at the next query. The tween
 * functions share one template and differ only in the tween type and the word used in its
 * messages.
 */
#include "game/core/TheManager.h"

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "game/core/Prefs.h"

int TheManager::currentGraphicsLevel() { return Prefs::GetInt("CurrentGraphicsLevel"); }

int TheManager::currentGearShiftingType() {
    return Prefs::GetInt(player.currentPlayerName + "CurrentGearShiftingType");
}

// With the initial lastWatchedRewarded of -1800, a clock of 0 gives exactly 1800, which the strict
// comparison refuses; a clock of 0.001 passes.
bool TheManager::shouldRewardedVideoEnabled() {
    // In double, so that any clock above 0 counts as past the cool-down of the first run.
    return eng::Time::GameTime() - static_cast<double>(player.lastWatchedRewarded) > 1800.0;
}

namespace {

template <class T>
void RestartTween(eng::Object* object, const char* kind) {
    eng::Object& o = eng::Need(object, std::string("object for the ") + kind + " tween");
    eng::Need(o.GetComponent<T>(), std::string(kind) + " tween on " + o.Path()).Restart();
}

}  // namespace

void TheManager::AlphaTweener(eng::Object* object) { RestartTween<eng::TweenAlpha>(object, "alpha"); }
void TheManager::PositionTweener(eng::Object* object) { RestartTween<eng::TweenPosition>(object, "position"); }
void TheManager::ScaleTweener(eng::Object* object) { RestartTween<eng::TweenScale>(object, "scale"); }
void TheManager::RotationTweener(eng::Object* object) { RestartTween<eng::TweenRotation>(object, "rotation"); }
void TheManager::ColorTweener(eng::Object* object) { RestartTween<eng::TweenColor>(object, "colour"); }
