// Drift, jump and smash scoring of the drive: the popup and its praise, nitro for every metre, the
// cash bonus of long drifts and jumps, the car's records and the paid double-drift boost.
#include "game/freeroam/Scoring.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Rounding.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/Widget.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/core/Prefs.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/freeroam/CarCollision.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/FreeroamMarket.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/PointsCourses.h"
#include "game/freeroam/ScreenHelpers.h"
#include "game/props/Timed.h"

using eng::Color;
using freeroam::Hide;
using freeroam::Show;

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kYellow{1, 0.92f, 0.016f, 1};
const Color kGreen{0, 1, 0, 1};
const Color kRed{1, 0, 0, 1};
const Color kMagenta{1, 0, 1, 1};
const Color kCyan{0, 1, 1, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Sets colour and wording together, so the later, stronger praise in a chain of thresholds fully
// replaces the weaker one set just before it.
void Praise(eng::Label& label, Color colour, const char* english) {
    label.color = colour;
    label.SetText(Localized(english));
}

std::string Metres(float score) { return eng::FormatN0(static_cast<double>(score)) + " m"; }

CarCollision& Car() { return *TheManager::rig.carCollision; }

}  // namespace

// Both watches ask this first, so while the finished panel is up no new score can start.
bool Scoring::ResultScreenUp() const { return freeroam::IsShown(mc->challengeFlow->finishedParent); }

// Clearing the two flags matters as much as zeroing the score: a FinalizeDrifting that is still
// waiting finds driftActivated false and ends without recording anything.
void Scoring::DropRunningScore() {
    driftActivated = false;
    jumpActivated = false;
    mc->scoreToShow = 0;
    Hide(mc->scorePopupParent);
}

// Follows a flight from take-off to landing. A drift and a jump exclude each other: this needs
// driftActivated to be false and DriftWatch needs jumpActivated to be false, because both write
// the same mc->scoreToShow.
void Scoring::JumpWatch() {
    // The result screen closes the run: what the car does behind it (the handbrake slide to a stop)
    // scores nothing, or a stale "BEST DRIFT" would greet the player once it closes.
    if (ResultScreenUp()) {
        DropRunningScore();
        return;
    }
    CarCollision& car = Car();
    const eng::Vec3 position = TheManager::rig.carObject->Position();
    if (!car.grounded && car.firstTimeGrounded && !car.touched && !mc->resetingCar && !mc->restartingCar &&
        !driftActivated) {
        // The score is the straight distance from the take-off point to the car now, set anew on
        // each frame and not summed. A car 12 m from jumpedPoint scores 12, whatever path it flew.
        mc->scoreToShow = eng::Distance(jumpedPoint, position);
        JumpedScore();
        jumpActivated = true;
        scoreType = ScoreKind::Jump;
        // The flight counts from its first frame, but the popup opens only above 5 m, so small
        // hops don't flash it.
        if (mc->scoreToShow > 5 && !freeroam::IsShown(mc->scorePopupParent)) StartedScore();
    }
    // Runs once on landing. FinishedJumpScore still needs the last distance in scoreToShow, and
    // dropping jumpActivated afterwards lets a drift begin.
    if (jumpActivated && !driftActivated && car.grounded) {
        FinishedJumpScore();
        jumpActivated = false;
    }
}

// Adds up a drift step by step while the car slides, and starts the delayed closing once it stops
// sliding.
void Scoring::DriftWatch() {
    if (ResultScreenUp()) {
        DropRunningScore();
        return;
    }
    eng::VehicleController& vc = *mc->vehicleController;
    const eng::Vec3 position = TheManager::rig.carObject->Position();
    if (vc.drifting && !jumpActivated) {
        if (!driftActivated) {
            // The first frame takes the car's own place as the previous point, so it adds 0 and
            // not the distance from wherever the last drift ended.
            prevDriftPoint = position;
            driftActivated = true;
        }
        // Each frame adds the stretch since the last sliding frame. With the double-drift
        // multiplier of 2, a step of 0.5 m adds 1. Metres gathered before the boost keep their old
        // value.
        mc->scoreToShow += eng::Distance(prevDriftPoint, position) * mc->driftMultiplier;
        prevDriftPoint = position;
        // In a drift event, metres driven the wrong way are wiped on every frame, so nothing can
        // build up until the car turns round.
        if (mc->driftEventMode && mc->wrongWay) {
            mc->scoreToShow = 0;
        } else if (mc->scoreToShow > 3 && !freeroam::IsShown(mc->scorePopupParent)) {
            StartedScore();
            scoreType = ScoreKind::Drift;
        }
        DriftingScore();
    }
    // This starts a routine on each frame between the end of the slide and the closing, so several
    // waits overlap. The first to finish the job clears driftActivated, and the rest then return
    // at their check.
    if (!vc.drifting && driftActivated) StartRoutine(FinalizeDrifting());
}

// Gives the player a moment to link slides before the drift is closed.
eng::Routine Scoring::FinalizeDrifting() {
    co_await eng::WaitSeconds{1};
    eng::VehicleController& vc = *mc->vehicleController;
    // If the car is sliding again when the wait ends, the drift simply goes on with its score.
    // Since prevDriftPoint was not moved in the gap, the straight distance covered in between is
    // added as one step: 8 m between two slides counts as 8 m of drift.
    if (vc.drifting || !driftActivated) co_return;
    FinishedScore();
    driftActivated = false;
    // Outside the drift-extreme event, drift mode ends with the drift. Both the shared flag and
    // the car's own setting are switched, so they stay in step.
    if (!TheManager::player.driftExtremeMode) {
        TheManager::player.driftMode = false;
        vc.SetDriftMode(false);
    }
}

// True while at least one of the four challenge dashboards is on screen. StartedScore uses it to
// choose the popup's height.
bool Scoring::ChallengeDashboardShown() const {
    const CheckpointCourses& cc = *mc->checkpointCourses;
    const PointsCourses& pc = *mc->pointsCourses;
    return freeroam::IsShown(cc.timeTrialDashboardParent) || freeroam::IsShown(cc.parkourDashboardParent) ||
           freeroam::IsShown(pc.streetShowDashboardParent) || freeroam::IsShown(pc.driftExtremeDashboardParent);
}

// Opens the popup for a new drift or jump: puts it in place, cancels an old fade, and sizes it for
// free roam or for the drift event.
void Scoring::StartedScore() {
    eng::Object& popup = *mc->scorePopupParent;
    if (auto* place = popup.GetComponent<eng::Widget>()) {
        // The scene's position is saved only once. On a later call the popup may still stand at
        // the challenge height, and saving that would lose the free-roam place for good.
        if (!popupHomeKept) {
            popupHome = place->position;
            popupHomeKept = true;
        }
        // A challenge's dashboard holds the top of the screen; its popup stands below it, above the car.
        place->position = ChallengeDashboardShown() ? eng::Vec2{popupHome.x, kChallengePopupY} : popupHome;
    }
    // A fade left from the last score has to stop before the alpha is set, or it would go on
    // dimming the new popup.
    if (auto* fade = popup.GetComponent<eng::TweenAlpha>()) fade->Stop();
    freeroam::SetAlpha(popup, 1);
    Show(mc->scorePopupParent);
    TheManager::ScaleTweener(&popup);
    if (mc->driftEventMode) {
        popup.SetLocalScale({1.2f, 1.2f, 1.2f});
        // Driving the wrong way in a drift event takes the popup down again at once and clears the
        // score, matching the reset in DriftWatch.
        if (mc->wrongWay) {
            Hide(mc->scorePopupParent);
            mc->scoreToShow = 0;
        }
    } else {
        popup.SetLocalScale({1, 1, 1});
    }
}

// The thresholds are tested upwards and the last one passed wins: 60 m goes through "GOOD",
// "AWESOME" and "CRAZY" and stays at "CRAZY JUMP!". The limits are strict, so a score of exactly
// 10 leaves the previous praise standing.
void Scoring::JumpedScore() {
    eng::Label& praise = *scoreTypeLabel;
    if (mc->scoreToShow < 10) Praise(praise, kWhite, "JUMP");
    if (mc->scoreToShow > 10) {
        Praise(praise, kYellow, "GOOD JUMP!");
        // Starts the cash bonus on the first frame above 10 m. The flag keeps bonusStartedScore
        // from being overwritten on the frames that follow.
        if (!cashBonusActive) {
            cashBonusActive = true;
            bonusStartedScore = mc->scoreToShow;
        }
    }
    if (mc->scoreToShow > 20) Praise(praise, kGreen, "AWESOME JUMP!");
    if (mc->scoreToShow > 50) Praise(praise, kRed, "CRAZY JUMP!");
    if (mc->scoreToShow > 100) Praise(praise, kMagenta, "INSANE JUMP!");
    if (mc->scoreToShow > 200) Praise(praise, kCyan, "OUTRAGEOUS JUMP!");
    if (mc->scoreToShow > 500) Praise(praise, kGrey, "YOU ARE FLYING!");
    scoreLabel->SetText(Metres(mc->scoreToShow));
}

// Works like JumpedScore, with the last threshold passed setting the praise. From 5 to 20 m
// neither end applies, so the label keeps what it last showed.
void Scoring::DriftingScore() {
    scoreLabel->color = kWhite;
    eng::Label& praise = *scoreTypeLabel;
    if (mc->scoreToShow < 5) {
        Praise(praise, kWhite, "DRIFT");
        driftMultiplierLabel->GetObject().SetActive(false);
    }
    if (mc->scoreToShow > 20) {
        Praise(praise, kYellow, "GOOD DRIFT!");
        driftMultiplierLabel->GetObject().SetActive(false);
        // The score at this moment becomes the zero point of the drift's cash, because
        // CashBonusArea pays a drift only for the metres after it.
        if (!cashBonusActive) {
            cashBonusActive = true;
            bonusStartedScore = mc->scoreToShow;
        }
    }
    if (mc->scoreToShow > 50) Praise(praise, kGreen, "AWESOME DRIFT!");
    if (mc->scoreToShow > 100) Praise(praise, kRed, "AMAZING DRIFT!");
    if (mc->scoreToShow > 200) Praise(praise, kMagenta, "INSANE DRIFT!");
    if (mc->scoreToShow > 500) Praise(praise, kCyan, "OUTRAGEOUS DRIFT!");
    if (mc->scoreToShow > 1000) Praise(praise, kRed, "WOW!!!");
    scoreLabel->SetText(Metres(mc->scoreToShow));
}

// Shows mc->scoreToShow itself as the record, so callers must reach it before they reset the score
// to 0.
void Scoring::ShowBestScore(const char* english) {
    Show(bestScoreParent);
    TheManager::AlphaTweener(&*bestScoreParent);
    TheManager::AlphaTweener(&*bestScoreEffect);
    TheManager::ScaleTweener(&*bestScoreEffect);
    bestScoreLabel->SetText(eng::FormatN0(static_cast<double>(mc->scoreToShow)));
    bestScoreTextLabel->SetText(Localized(english));
}

// Closes a jump: bonus, distance total, nitro, then the record. The score is cleared last because
// each of these steps reads it.
void Scoring::FinishedJumpScore() {
    if (cashBonusActive) {
        cashBonusActive = false;
        StartRoutine(ExitCashBonus());
    }
    // Scores are in metres and the totals in kilometres: a jump of 50 m adds 0.05.
    mc->jumpKM += mc->scoreToShow / 1000;
    if (mc->scoreToShow >= 1) ExtraNos();
    // A car put down at a start settles with a hop of a few centimetres: under a metre (shown as
    // "0 m") a flight is no record, or every challenge would open with "BEST JUMP! 0".
    if (scoreType == ScoreKind::Jump && mc->scoreToShow >= 1 && mc->scoreToShow > bestJumpScore) {
        bestJumpScore = mc->scoreToShow;
        // Records are kept per car under its ID. MenuController::Start reads the same key back, so
        // the two spellings must agree.
        Prefs::SetFloat(TheManager::car.currentCarID + "BestJump", bestJumpScore);
        ShowBestScore("BEST JUMP!");
    }
    mc->scoreToShow = 0;
}

void Scoring::FinishedScore() {
    // While stopScore is set, a finished drift gives no bonus, nitro or record.
    // MenuController::Awake clears the flag for each new drive.
    if (stopScore) return;
    if (cashBonusActive) {
        cashBonusActive = false;
        StartRoutine(ExitCashBonus());
    }
    if (scoreType == ScoreKind::Drift) {
        mc->driftKM += mc->scoreToShow / 1000;
        // In a drift event the drift is also banked into the course's points, and the dashboard is
        // redrawn after the sum so that it shows the new total.
        if (mc->driftEventMode) {
            mc->pointsCourses->currentDriftPoints += mc->scoreToShow;
            mc->pointsCourses->SetDriftExtremeDashboard();
        }
        if (mc->scoreToShow > bestDriftScore) {
            bestDriftScore = mc->scoreToShow;
            Prefs::SetFloat(TheManager::car.currentCarID + "BestDrift", bestDriftScore);
            ShowBestScore("BEST DRIFT!");
        }
    }
    if (mc->scoreToShow >= 1) ExtraNos();
    mc->scoreToShow = 0;
    scorePopupDisabled = true;
}

// Pays half a unit of nitro for each metre, up to the free room in the tank. With 80 of 100 in the
// tank, 30 m gives 15, while 60 m would give 30 and is cut to 20.
void Scoring::ExtraNos() {
    eng::VehicleController& vc = *mc->vehicleController;
    nosDif = TheManager::performance.maxNosTank - vc.NoS;
    // A full tank shows no label. The return also keeps the clamp below valid, since its upper
    // bound must not be less than 0.
    if (nosDif <= 0) return;
    extraNos = std::clamp(mc->scoreToShow * 0.5f, 0.0f, nosDif);
    extraNosLabel->SetText("+" + eng::FormatN0(static_cast<double>(extraNos)));
    vc.NoS += extraNos;
    eng::Object& label = extraNosLabel->GetObject();
    label.SetActive(true);
    TheManager::AlphaTweener(&label);
    TheManager::PositionTweener(&label);
}

void Scoring::CashBonusArea() {
    const float raw = scoreType == ScoreKind::Drift ? (mc->scoreToShow - bonusStartedScore) * 2 : mc->scoreToShow * 10;
    bonusCashTemp = eng::RoundToEvenInt(raw);
    bonusCashLabel->SetText(eng::FormatN0(bonusCashTemp));
}

void Scoring::CashBonusAreaEnter() {
    cashBonusActive = true;
    bonusStartedScore = mc->scoreToShow;
}

void Scoring::CashBonusAreaExit() {
    cashBonusActive = false;
    StartRoutine(ExitCashBonus());
}

// The amount is paid after the one-second animation from whatever bonusCashTemp holds by then, and
// is zeroed only afterwards so that it isn't paid again.
eng::Routine Scoring::ExitCashBonus() {
    TheManager::PositionTweener(&*bonusCashPivot);
    TheManager::AlphaTweener(&*bonusCashPivot);
    co_await eng::WaitSeconds{1};
    Hide(cashBonusParent);
    Prefs::AddInt("Cash", bonusCashTemp);
    bonusCashTemp = 0;
}

void Scoring::StartLostDrift() { StartRoutine(LostDrift()); }

// The score is lost at once, while the popup stays up for one more second with collidedDrifting
// set before it is hidden.
eng::Routine Scoring::LostDrift() {
    mc->scoreToShow = 0;
    collidedDrifting = true;
    co_await eng::WaitSeconds{1};
    collidedDrifting = false;
    Hide(mc->scorePopupParent);
    scorePopupDisabled = true;
}

// Spends one of the player's diamonds on the boost. With none left it opens the market instead,
// charges nothing and starts nothing.
void Scoring::DoubleDrift() {
    const std::string key = TheManager::player.currentPlayerName + "Diamond";
    if (Prefs::GetInt(key) <= 0) {
        mc->freeroamMarket->OpenMarket();
        return;
    }
    Prefs::AddInt(key, -1);
    doubleDriftCo = StartRoutine(DoubleDriftPoints());
}

// Doubles the drift metres for 10 seconds. The slider is given the same 10 seconds as the wait, so
// changing one means changing the other. The button is hidden meanwhile, so it can't start a
// second, overlapping boost.
eng::Routine Scoring::DoubleDriftPoints() {
    doubleDriftSlider->SetValue(1);
    mc->driftMultiplier = 2;
    Hide(doubleDriftButton);
    Show(doubleDriftParent);
    doubleDriftSliderDecrease->time = 10;
    co_await eng::WaitSeconds{10};
    Show(doubleDriftButton);
    Hide(doubleDriftParent);
    mc->driftMultiplier = 1;
}

// Hits that follow closely are shown as one sum: +10 and then -30 reads -20, in red. A sum of
// exactly 0 is red too.
void Scoring::SmashPoints(int points) {
    tempSmashPoints += points;
    Show(smashPointParent);
    eng::Label& label = *smashPointLabel;
    label.SetText(LocalizedFormat("Smash:  {}", {std::to_string(tempSmashPoints)}));
    label.color = tempSmashPoints > 0 ? kGreen : kRed;
    // Each hit restarts the two-second wait. Without stopping the old routine, it would hide the
    // popup and clear the sum in the middle of a series.
    smashCo.Stop();
    smashCo = StartRoutine(SmashPointsCoroutine());
}

eng::Routine Scoring::SmashPointsCoroutine() {
    co_await eng::WaitSeconds{2};
    Hide(smashPointParent);
    tempSmashPoints = 0;
}

void Scoring::DisableScorePopup() { Hide(mc->scorePopupParent); }
void Scoring::DisableBestScore() { Hide(bestScoreParent); }
void Scoring::DisableGeneralScore() { Hide(generalScoreParent); }
void Scoring::DisableExtraNosLabel() { extraNosLabel->GetObject().SetActive(false); }

// The strings are the names by which members are reached from outside the code, so they have to
// stay as they are even if a C++ member is renamed.
CARSHOP_COMPONENT(Scoring) {
    t.Field("nosDif", &Scoring::nosDif)
        .Field("extraNos", &Scoring::extraNos)
        .Field("smashPoints", &Scoring::smashPoints)
        .Field("tempSmashPoints", &Scoring::tempSmashPoints)
        .Field("scoreLabel", &Scoring::scoreLabel)
        .Field("scoreTypeLabel", &Scoring::scoreTypeLabel)
        .Field("driftMultiplierLabel", &Scoring::driftMultiplierLabel)
        .Field("bestScoreLabel", &Scoring::bestScoreLabel)
        .Field("bestScoreTextLabel", &Scoring::bestScoreTextLabel)
        .Field("bonusCashLabel", &Scoring::bonusCashLabel)
        .Field("extraNosLabel", &Scoring::extraNosLabel)
        .Field("smashPointLabel", &Scoring::smashPointLabel)
        .Field("bestScoreParent", &Scoring::bestScoreParent)
        .Field("bestScoreEffect", &Scoring::bestScoreEffect)
        .Field("smashPointParent", &Scoring::smashPointParent)
        .Field("doubleDriftButton", &Scoring::doubleDriftButton)
        .Field("doubleDriftParent", &Scoring::doubleDriftParent)
        .Field("generalScoreParent", &Scoring::generalScoreParent)
        .Field("doubleDriftSlider", &Scoring::doubleDriftSlider)
        .Field("doubleDriftSliderDecrease", &Scoring::doubleDriftSliderDecrease)
        .Method("StartedScore", &Scoring::StartedScore)
        .Method("JumpedScore", &Scoring::JumpedScore)
        .Method("DriftingScore", &Scoring::DriftingScore)
        .Method("FinishedJumpScore", &Scoring::FinishedJumpScore)
        .Method("FinishedScore", &Scoring::FinishedScore)
        .Method("ExtraNos", &Scoring::ExtraNos)
        .Method("CashBonusArea", &Scoring::CashBonusArea)
        .Method("CashBonusAreaEnter", &Scoring::CashBonusAreaEnter)
        .Method("CashBonusAreaExit", &Scoring::CashBonusAreaExit)
        .Method("LostDrift", &Scoring::StartLostDrift)
        .Method("DoubleDrift", &Scoring::DoubleDrift)
        .Method("SmashPoints", &Scoring::SmashPoints)
        .Method("DisableScorePopup", &Scoring::DisableScorePopup)
        .Method("DisableBestScore", &Scoring::DisableBestScore)
        .Method("DisableGeneralScore", &Scoring::DisableGeneralScore)
        .Method("DisableExtraNosLabel", &Scoring::DisableExtraNosLabel)
        .Method("DestructedProp", &Scoring::DestructedProp);
}
