/*
 * Runs effects on game time or distance: removal after a delay, fades in and out, a draining
 * slider and a detail hidden when far away. The faders find their widget and set their starting
 * value in Awake, then move it in each Update by the frame's share of duration, so duration must
 * not be zero.
 */
#include "game/props/Timed.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"
#include "game/core/TheManager.h"

CARSHOP_COMPONENT(TimedDestroyer) { t.Field("time", &TimedDestroyer::time); }
CARSHOP_COMPONENT(TimedDestroyerMultiple) {
    t.Field("time", &TimedDestroyerMultiple::time).Field("i", &TimedDestroyerMultiple::i);
}
CARSHOP_COMPONENT(StartAlphaFaderUpdate) {
    t.Field("widget", &StartAlphaFaderUpdate::widget)
        .Field("value", &StartAlphaFaderUpdate::value)
        .Field("duration", &StartAlphaFaderUpdate::duration);
}
CARSHOP_COMPONENT(AlphaFaderClose) {
    t.Field("widget", &AlphaFaderClose::widget)
        .Field("value", &AlphaFaderClose::value)
        .Field("duration", &AlphaFaderClose::duration);
}
CARSHOP_COMPONENT(SliderDecreaseValueOverTime) {
    t.Field("slider", &SliderDecreaseValueOverTime::slider).Field("time", &SliderDecreaseValueOverTime::time);
}
CARSHOP_COMPONENT(DistanceDisableObject) {
    t.Field("distance", &DistanceDisableObject::distance)
        .Field("objectToDisable", &DistanceDisableObject::objectToDisable);
}

void TimedDestroyer::Awake() { GetWorld().Destroy(&GetObject(), time); }
void TimedDestroyerMultiple::Awake() { GetWorld().Destroy(&GetObject(), time); }

void StartAlphaFaderUpdate::Awake() {
    widget = &eng::Need(GetObject().GetComponent<eng::Widget>(), "widget on the faded object");
    // Overwrites whatever value held, so the fade begins fully opaque.
    value = 1;
}

void StartAlphaFaderUpdate::Update() {
    value -= eng::Time::DeltaTime() / duration;
    widget->SetAlpha(value);
    // With a duration of 2 and frames of 0.02 s the value drops 0.01 a frame and passes zero after
    // about 2 s.
    if (value < 0) GetWorld().Destroy(&GetObject());
}

void AlphaFaderClose::Awake() {
    widget = &eng::Need(GetObject().GetComponent<eng::Widget>(), "widget on the faded object");
    value = 0;
}

void AlphaFaderClose::Update() {
    value = std::min(1.0f, value + eng::Time::DeltaTime() / duration);
    widget->SetAlpha(value);
}

// A time of 4 takes 0.25 a second, so a slider standing at 1 reaches 0 after 4 s.
void SliderDecreaseValueOverTime::Update() { slider->SetValue(slider->value - eng::Time::DeltaTime() / time); }

void DistanceDisableObject::Update() {
    // Scenes without a driving camera (the garage) simply leave the detail as it is.
    eng::Camera* cam = TheManager::rig.mainGamePlayCam.Get();
    if (!cam) return;
    float d = (cam->GetObject().Position() - GetObject().Position()).Length();
    bool near = d < distance;
    eng::Object& target = *objectToDisable;
    // Compared first so that SetActive runs only when the state has to change, not every frame.
    if (target.ActiveSelf() != near) target.SetActive(near);
}
