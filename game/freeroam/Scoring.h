#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

class SliderDecreaseValueOverTime;
class MenuController;

// The kind of the running or last score, spelled as scene data and scripts read it.
enum class ScoreKind { None, Drift, Jump };
CARSHOP_ENUM_NAMES(ScoreKind, "", "drift", "jump");

// Drift, jump and smash scores, their popups and best scores, the cash bonus areas, double drift.
class Scoring : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using SliderRef = eng::Ref<eng::Slider>;

    // The drive's shared state and the other screens, set by the controller's Awake.
    eng::Ref<MenuController> mc;

    ScoreKind scoreType = ScoreKind::None;
    bool driftActivated = false, jumpActivated = false, collidedDrifting = false, stopScore = false,
         scorePopupDisabled = false;
    eng::Vec3 jumpedPoint{}, prevDriftPoint{};
    float bestDriftScore = 0, bestJumpScore = 0;
    bool cashBonusActive = false;
    float bonusStartedScore = 0;
    int bonusCashTemp = 0;
    eng::RoutineHandle smashCo, doubleDriftCo;
    ObjRef cashBonusParent, bonusCashPivot;
    // Where the popup stands in free roam (from the scene), and below a challenge's dashboard.
    eng::Vec2 popupHome{};
    bool popupHomeKept = false;
    static constexpr float kChallengePopupY = 22;
    bool ChallengeDashboardShown() const;
    bool ResultScreenUp() const;
    void DropRunningScore();
    // The every-frame watches of the main loop and the cash bonus count.
    void JumpWatch();
    void DriftWatch();
    void CashBonusArea();
    void StartedScore();
    void JumpedScore();
    void DriftingScore();
    void FinishedJumpScore();
    void FinishedScore();
    eng::Routine FinalizeDrifting();
    void ExtraNos();
    void CashBonusAreaEnter();
    void CashBonusAreaExit();
    eng::Routine ExitCashBonus();
    eng::Routine LostDrift();
    void StartLostDrift();  // LostDrift as a routine of this controller, for callers by name
    void DoubleDrift();
    eng::Routine DoubleDriftPoints();
    // One street-show box hit: its signed points join the sum the smash popup shows.
    void SmashPoints(int points);
    eng::Routine SmashPointsCoroutine();
    void DisableScorePopup();
    void DisableBestScore();
    void DisableGeneralScore();
    void DisableExtraNosLabel();
    void DestructedProp(int /*bountyPower*/) {}
    float nosDif = 0, extraNos = 0;
    int smashPoints = 0, tempSmashPoints = 0;
    LabelRef scoreLabel, scoreTypeLabel, driftMultiplierLabel, bestScoreLabel, bestScoreTextLabel, bonusCashLabel,
        extraNosLabel, smashPointLabel;
    ObjRef bestScoreParent, bestScoreEffect, smashPointParent, doubleDriftButton, doubleDriftParent, generalScoreParent;
    SliderRef doubleDriftSlider;
    eng::Ref<SliderDecreaseValueOverTime> doubleDriftSliderDecrease;

   private:
    void ShowBestScore(const char* english);
};
