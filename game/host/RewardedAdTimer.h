#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/TheManager.h"

namespace eng {
class Sprite;
class Button;
}  // namespace eng

// The cool-down of a rewarded-video button. The fill is shared by every such button of the run,
// across scenes: a payout anywhere restarts all of them.
class RewardedAdTimer : public eng::Component {
   public:
    static constexpr float CoolDownSeconds = 80;

    eng::Ref<eng::Sprite> sprite;
    eng::Ref<eng::Button> button;

    // The fill, its start and the number of timers opened are class-wide: TheManager::flow.

    void Start() override;
    void Update() override;

    // A reward handler pays only above this.
    static bool Ready() { return TheManager::flow.rewardedTimerValue > 0.9f; }
    // A payout starts a new fill.
    static void Restart();
};

// The help button of a garage screen.
class QuestionMarkButton : public eng::Component {
   public:
    std::string explanation;
    eng::Ref<eng::Object> questionParent;
    eng::Ref<eng::Object> questionLabel;
    void OnClick();
};
