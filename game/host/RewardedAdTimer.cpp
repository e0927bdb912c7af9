/*
 * Fills a cool-down from 0 to 1 over game time and keeps the reward button off until it is full; a
 * second component opens the help popup. The fill, its start time and the count of opened timers
 * live in TheManager::flow, so each timer instance shows the same progress. Restart empties the
 * fill and Update recomputes it from the start time.
 */
#include "game/host/RewardedAdTimer.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITween.h"
#include "game/core/TheManager.h"

using namespace eng;

// Both values must change together: with the old start time, the next Update would count the time
// already gone and could fill at once.
void RewardedAdTimer::Restart() {
    TheManager::flow.rewardedTimerValue = 0;
    TheManager::flow.rewardedTimerStarted = Time::GameTime();
}

void RewardedAdTimer::Start() {
    ++TheManager::flow.rewardedTimerOpened;
    // Later timers leave the shared state alone, so a cool-down already running carries on when
    // another button appears.
    if (TheManager::flow.rewardedTimerOpened != 1) return;
    // The first timer of the game starts full.
    sprite->SetFillAmount(1);
    button->SetIsEnabled(true);
    TheManager::flow.rewardedTimerValue = 1;
    TheManager::flow.rewardedTimerStarted = Time::GameTime();
}

void RewardedAdTimer::Update() {
    if (TheManager::flow.rewardedTimerValue < 1) {
        // After 40 seconds the fill is 0.5. Ready() turns true just past 72 seconds, while the
        // button comes on in the first Update that finds the fill at 1 or more.
        TheManager::flow.rewardedTimerValue =
            static_cast<float>((Time::GameTime() - TheManager::flow.rewardedTimerStarted) / CoolDownSeconds);
        sprite->SetFillAmount(std::clamp(TheManager::flow.rewardedTimerValue, 0.0f, 1.0f));
        button->SetIsEnabled(false);
    } else {
        button->SetIsEnabled(true);
        sprite->SetFillAmount(1);
    }
}

void QuestionMarkButton::OnClick() {
    questionParent->SetActive(true);
    // Rewinds each tween first, so reopening the popup plays its entrance in full.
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
