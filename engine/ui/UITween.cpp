/*
 * Plays a factor between 0 and 1 forwards or backwards over time, eases it and hands it to Apply.
 * Enabling registers the component with the world's UISystem, which calls Advance each frame, and
 * disabling takes it off again. Playback state is just factor, direction, delayLeft and playing,
 * so a tween can be stopped, reversed or sampled at any point.
 */
#include "engine/ui/UITween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {
// Frame times summed in floats fall short of a round duration by a hair; within this many
// seconds of its end a tween counts as there.
constexpr float TimeSlack = 1e-5f;
}  // namespace

// The curve is looked up again only when the easing name changes, so an unknown name warns once
// rather than every frame.
float UITween::Eased(float t) {
    if (!resolved || resolvedName != easing) {
        auto e = EaseFromName(easing);
        if (!e && OwnerObject())
            Log::Warning("unknown easing \"" + easing + "\" on " + TypeName() + " of " + GetObject().Path() +
                         ": linear used");
        ease = e.value_or(EaseType::Linear);
        resolvedName = easing;
        resolved = true;
    }
    // The ends are exact, whatever the curve's rounding.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return Ease(ease, t);
}

// Shows the start value at once, even while a delay is still to run; playing is left as it was.
void UITween::ResetToBeginning() {
    factor = 0;
    delayLeft = delay;
    Apply(Eased(0));
}

// Continues from the current factor, so calling it in the middle of a reverse run turns the tween
// around without a jump.
void UITween::PlayForward() {
    direction = 1;
    playing = true;
}

void UITween::PlayReverse() {
    direction = -1;
    playing = true;
}

void UITween::Sample(float t) {
    factor = Clamp01(t);
    Apply(Eased(factor));
}

// Enabling comes first, because the UI system advances only active, enabled tweens.
void UITween::Restart() {
    SetEnabled(true);
    ResetToBeginning();
    PlayForward();
}

void UITween::Finish() {
    // Cleared before the callbacks, so one of them may start the tween again.
    playing = false;
    InvokeAll(onFinished);
    if (onFinishedCallback) {
        // A copy is run, so the callback may replace or clear onFinishedCallback while it
        // executes.
        auto cb = onFinishedCallback;
        Guard(this, "onFinished", [&] { cb(); });
    }
}

void UITween::Advance(float dt, float unscaledDt) {
    if (!playing) return;
    float step = ignoreTimeScale ? unscaledDt : dt;
    if (step <= 0) return;
    if (delayLeft > 0) {
        delayLeft -= step;
        if (delayLeft > TimeSlack) return;
        step = std::max(-delayLeft, 0.0f);
        delayLeft = 0;
    }
    // With no duration, a step of 2 passes either end from any factor between 0 and 1.
    float rate = duration > 0 ? step / duration : 2.0f;
    float slack = duration > 0 ? TimeSlack / duration : 0;
    factor += rate * static_cast<float>(direction >= 0 ? 1 : -1);
    if (factor > 1 - slack && factor < 1) factor = 1;
    if (factor < slack && factor > 0 && direction < 0) factor = 0;
    bool finished = false;
    switch (style) {
        case TweenStyle::Once:
            // Only the far end finishes: a delay that runs out exactly on a frame leaves the
            // factor at its start for that frame, and that is no end.
            if (direction >= 0 ? factor >= 1 : factor <= 0) {
                factor = Clamp01(factor);
                finished = true;
            }
            break;
        case TweenStyle::Loop:
            // Wraps both ways: 1.25 becomes 0.25, and -0.25 becomes 0.75.
            if (factor >= 1 || factor < 0) factor -= std::floor(factor);
            break;
        case TweenStyle::PingPong:
            // Bounce off the ends; a long step may bounce more than once.
            for (int i = 0; i < 4 && (factor > 1 || factor < 0); ++i) {
                if (factor > 1) factor = 2 - factor, direction = -1;
                if (factor < 0) factor = -factor, direction = 1;
            }
            factor = Clamp01(factor);
            break;
    }
    Apply(Eased(factor));
    // Comes after Apply, so callbacks find the end value already in place.
    if (finished) Finish();
}

void UITween::Awake() { delayLeft = delay; }

void UITween::OnEnable() {
    UISystem::Ensure(GetWorld()).AddTween(this);
    if (playOnEnable) {
        ResetToBeginning();
        PlayForward();
    }
}

void UITween::OnDisable() {
    // Uses GetSystem rather than Ensure, so disabling never creates a UI system.
    if (auto* ui = GetWorld().GetSystem<UISystem>()) ui->RemoveTween(this);
}

}  // namespace eng

using namespace eng;

CARSHOP_COMPONENT(UITween) {
    t.Field("duration", &UITween::duration)
        .Field("delay", &UITween::delay)
        .Field("style", &UITween::style)
        .Field("easing", &UITween::easing)
        .Field("ignoreTimeScale", &UITween::ignoreTimeScale)
        .Field("onFinished", &UITween::onFinished)
        .Field("playOnEnable", &UITween::playOnEnable)
        .Field("playing", &UITween::playing)
        .Field("factor", &UITween::factor)
        .Field("direction", &UITween::direction)
        .Method("ResetToBeginning", &UITween::ResetToBeginning)
        .Method("PlayForward", &UITween::PlayForward)
        .Method("PlayReverse", &UITween::PlayReverse)
        .Method("Stop", &UITween::Stop)
        .Method("Sample", &UITween::Sample)
        .Method("Restart", &UITween::Restart);
}
