/*
 * Runs the shared cool-down of the rewarded-video buttons and opens the garage help text. Each
 * timer derives the same static fill from the shared start time and mirrors it on its own sprite
 * and button, so Restart affects them all at their next Update.
 */
#include "game/host/RewardedAdTimer.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITween.h"

using namespace eng;

float RewardedAdTimer::value = 0;
double RewardedAdTimer::startedTime = 0;
int RewardedAdTimer::opened = 0;

void RewardedAdTimer::ResetForTests() {
    value = 0;
    startedTime = 0;
    opened = 0;
}

void RewardedAdTimer::Restart() {
    value = 0;
    startedTime = Time::GameTime();
}

// Only the first timer started fills the bar; later ones, as after a scene change, keep the
// running cool-down.
void RewardedAdTimer::Start() {
    ++opened;
    if (opened != 1) return;
    // The first timer of the game starts full.
    sprite->SetFillAmount(1);
    button->SetIsEnabled(true);
    value = 1;
    startedTime = Time::GameTime();
}

void RewardedAdTimer::Update() {
    if (value < 1) {
        // Elapsed time over 80 seconds: 40 seconds give 0.5. Ready turns true just past 72
        // seconds, before the button is enabled at 1.
        value = static_cast<float>((Time::GameTime() - startedTime) / CoolDownSeconds);
        sprite->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
        button->SetIsEnabled(false);
    } else {
        button->SetIsEnabled(true);
        sprite->SetFillAmount(1);
    }
}

void QuestionMarkButton::OnClick() {
    // The panel is activated first, then its tweens are rewound so they play from the start on
    // every click.
    questionParent->SetActive(true);
    for (auto* tween : questionParent->GetComponents<UITween>()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    Need(questionLabel->GetComponent<Label>(), "Label on the help text").text = explanation;
}

CARSHOP_COMPONENT(RewardedAdTimer) {
    t.Field("sprite", &RewardedAdTimer::sprite).Field("button", &RewardedAdTimer::button);
}

CARSHOP_COMPONENT(QuestionMarkButton) {
    t.Field("explanation", &QuestionMarkButton::explanation)
        .Field("questionParent", &QuestionMarkButton::questionParent)
        .Field("questionLabel", &QuestionMarkButton::questionLabel)
        .Method("OnClick", &QuestionMarkButton::OnClick);
}
