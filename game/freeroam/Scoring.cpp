// Drift, jump and smash scoring of the drive: the popup and its praise, nitro for every metre, the
// cash bonus of long drifts and jumps, the car's records and the paid double-drift boost.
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
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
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

void Praise(eng::Label& label, Color colour, const char* english) {
    label.color = colour;
    label.SetText(Localized(english));
}

std::string Metres(float score) { return eng::FormatN0(static_cast<double>(score)) + " m"; }

CarCollision& Car() { return *TheManager::rig.carCollision; }

}  // namespace

void MenuController::JumpWatch() {
    CarCollision& car = Car();
    const eng::Vec3 position = TheManager::rig.carObject->Position();
    if (!car.grounded && car.firstTimeGrounded && !car.touched && !resetingCar && !restartingCar && !driftActivated) {
        scoreToShow = eng::Distance(jumpedPoint, position);
        JumpedScore();
        jumpActivated = true;
        scoreType = "jump";
        if (scoreToShow > 5 && !freeroam::IsShown(scorePopupParent)) StartedScore();
    }
    if (jumpActivated && !driftActivated && car.grounded) {
        FinishedJumpScore();
        jumpActivated = false;
    }
}

void MenuController::DriftWatch() {
    eng::VehicleController& vc = *vehicleController;
    const eng::Vec3 position = TheManager::rig.carObject->Position();
    if (vc.drifting && !jumpActivated) {
        if (!driftActivated) {
            prevDriftPoint = position;
            driftActivated = true;
        }
        scoreToShow += eng::Distance(prevDriftPoint, position) * driftMultiplier;
        prevDriftPoint = position;
        if (driftEventMode && wrongWay) {
            scoreToShow = 0;
        } else if (scoreToShow > 3 && !freeroam::IsShown(scorePopupParent)) {
            StartedScore();
            scoreType = "drift";
        }
        DriftingScore();
    }
    if (!vc.drifting && driftActivated) StartRoutine(FinalizeDrifting());
}

eng::Routine MenuController::FinalizeDrifting() {
    co_await eng::WaitSeconds{1};
    eng::VehicleController& vc = *vehicleController;
    if (vc.drifting || !driftActivated) co_return;
    FinishedScore();
    driftActivated = false;
    if (!TheManager::player.driftExtremeMode) {
        TheManager::player.driftMode = false;
        vc.SetDriftMode(false);
    }
}

void MenuController::StartedScore() {
    eng::Object& popup = *scorePopupParent;
    if (auto* fade = popup.GetComponent<eng::TweenAlpha>()) fade->Stop();
    freeroam::SetAlpha(popup, 1);
    Show(scorePopupParent);
    TheManager::ScaleTweener(&popup);
    if (driftEventMode) {
        popup.SetLocalScale({1.2f, 1.2f, 1.2f});
        if (wrongWay) {
            Hide(scorePopupParent);
            scoreToShow = 0;
        }
    } else {
        popup.SetLocalScale({1, 1, 1});
    }
}

void MenuController::JumpedScore() {
    eng::Label& praise = *scoreTypeLabel;
    if (scoreToShow < 10) Praise(praise, kWhite, "JUMP");
    if (scoreToShow > 10) {
        Praise(praise, kYellow, "GOOD JUMP!");
        if (!cashBonusActive) {
            cashBonusActive = true;
            bonusStartedScore = scoreToShow;
        }
    }
    if (scoreToShow > 20) Praise(praise, kGreen, "AWESOME JUMP!");
    if (scoreToShow > 50) Praise(praise, kRed, "CRAZY JUMP!");
    if (scoreToShow > 100) Praise(praise, kMagenta, "INSANE JUMP!");
    if (scoreToShow > 200) Praise(praise, kCyan, "OUTRAGEOUS JUMP!");
    if (scoreToShow > 500) Praise(praise, kGrey, "YOU ARE FLYING!");
    scoreLabel->SetText(Metres(scoreToShow));
}

void MenuController::DriftingScore() {
    scoreLabel->color = kWhite;
    eng::Label& praise = *scoreTypeLabel;
    if (scoreToShow < 5) {
        Praise(praise, kWhite, "DRIFT");
        driftMultiplierLabel->GetObject().SetActive(false);
    }
    if (scoreToShow > 20) {
        Praise(praise, kYellow, "GOOD DRIFT!");
        driftMultiplierLabel->GetObject().SetActive(false);
        if (!cashBonusActive) {
            cashBonusActive = true;
            bonusStartedScore = scoreToShow;
        }
    }
    if (scoreToShow > 50) Praise(praise, kGreen, "AWESOME DRIFT!");
    if (scoreToShow > 100) Praise(praise, kRed, "AMAZING DRIFT!");
    if (scoreToShow > 200) Praise(praise, kMagenta, "INSANE DRIFT!");
    if (scoreToShow > 500) Praise(praise, kCyan, "OUTRAGEOUS DRIFT!");
    if (scoreToShow > 1000) Praise(praise, kRed, "WOW!!!");
    scoreLabel->SetText(Metres(scoreToShow));
}

void MenuController::ShowBestScore(const char* english) {
    Show(bestScoreParent);
    TheManager::AlphaTweener(&*bestScoreParent);
    TheManager::AlphaTweener(&*bestScoreEffect);
    TheManager::ScaleTweener(&*bestScoreEffect);
    bestScoreLabel->SetText(eng::FormatN0(static_cast<double>(scoreToShow)));
    bestScoreTextLabel->SetText(Localized(english));
}

void MenuController::FinishedJumpScore() {
    if (cashBonusActive) {
        cashBonusActive = false;
        StartRoutine(ExitCashBonus());
    }
    jumpKM += scoreToShow / 1000;
    if (scoreToShow >= 1) ExtraNos();
    // A car put down at a start settles with a hop of a few centimetres: under a metre (shown as
    // "0 m") a flight is no record, or every challenge would open with "BEST JUMP! 0".
    if (scoreType == "jump" && scoreToShow >= 1 && scoreToShow > bestJumpScore) {
        bestJumpScore = scoreToShow;
        Prefs::SetFloat(TheManager::car.currentCarID + "BestJump", bestJumpScore);
        ShowBestScore("BEST JUMP!");
    }
    scoreToShow = 0;
}

void MenuController::FinishedScore() {
    if (stopScore) return;
    if (cashBonusActive) {
        cashBonusActive = false;
        StartRoutine(ExitCashBonus());
    }
    if (scoreType == "drift") {
        driftKM += scoreToShow / 1000;
        if (driftEventMode) {
            currentDriftPoints += scoreToShow;
            SetDriftExtremeDashboard();
        }
        if (scoreToShow > bestDriftScore) {
            bestDriftScore = scoreToShow;
            Prefs::SetFloat(TheManager::car.currentCarID + "BestDrift", bestDriftScore);
            ShowBestScore("BEST DRIFT!");
        }
    }
    if (scoreToShow >= 1) ExtraNos();
    scoreToShow = 0;
    scorePopupDisabled = true;
}

void MenuController::ExtraNos() {
    eng::VehicleController& vc = *vehicleController;
    nosDif = TheManager::performance.maxNosTank - vc.NoS;
    if (nosDif <= 0) return;
    extraNos = std::clamp(scoreToShow * 0.5f, 0.0f, nosDif);
    extraNosLabel->SetText("+" + eng::FormatN0(static_cast<double>(extraNos)));
    vc.NoS += extraNos;
    eng::Object& label = extraNosLabel->GetObject();
    label.SetActive(true);
    TheManager::AlphaTweener(&label);
    TheManager::PositionTweener(&label);
}

void MenuController::CashBonusArea() {
    const float raw = scoreType == "drift" ? (scoreToShow - bonusStartedScore) * 2 : scoreToShow * 10;
    bonusCashTemp = eng::RoundToEvenInt(raw);
    bonusCashLabel->SetText(eng::FormatN0(bonusCashTemp));
}

void MenuController::CashBonusAreaEnter() {
    cashBonusActive = true;
    bonusStartedScore = scoreToShow;
}

void MenuController::CashBonusAreaExit() {
    cashBonusActive = false;
    StartRoutine(ExitCashBonus());
}

eng::Routine MenuController::ExitCashBonus() {
    TheManager::PositionTweener(&*bonusCashPivot);
    TheManager::AlphaTweener(&*bonusCashPivot);
    co_await eng::WaitSeconds{1};
    Hide(cashBonusParent);
    Prefs::AddInt("Cash", bonusCashTemp);
    bonusCashTemp = 0;
}

void MenuController::StartLostDrift() { StartRoutine(LostDrift()); }

eng::Routine MenuController::LostDrift() {
    scoreToShow = 0;
    collidedDrifting = true;
    co_await eng::WaitSeconds{1};
    collidedDrifting = false;
    Hide(scorePopupParent);
    scorePopupDisabled = true;
}

void MenuController::DoubleDrift() {
    const std::string key = TheManager::player.currentPlayerName + "Diamond";
    if (Prefs::GetInt(key) <= 0) {
        OpenMarket();
        return;
    }
    Prefs::AddInt(key, -1);
    doubleDriftCo = StartRoutine(DoubleDriftPoints());
}

eng::Routine MenuController::DoubleDriftPoints() {
    doubleDriftSlider->SetValue(1);
    driftMultiplier = 2;
    Hide(doubleDriftButton);
    Show(doubleDriftParent);
    doubleDriftSliderDecrease->time = 10;
    co_await eng::WaitSeconds{10};
    Show(doubleDriftButton);
    Hide(doubleDriftParent);
    driftMultiplier = 1;
}

void MenuController::SmashPoints(int points) {
    tempSmashPoints += points;
    Show(smashPointParent);
    eng::Label& label = *smashPointLabel;
    label.SetText(LocalizedFormat("Smash:  {}", {std::to_string(tempSmashPoints)}));
    label.color = tempSmashPoints > 0 ? kGreen : kRed;
    smashCo.Stop();
    smashCo = StartRoutine(SmashPointsCoroutine());
}

eng::Routine MenuController::SmashPointsCoroutine() {
    co_await eng::WaitSeconds{2};
    Hide(smashPointParent);
    tempSmashPoints = 0;
}

void MenuController::DisableScorePopup() { Hide(scorePopupParent); }
void MenuController::DisableBestScore() { Hide(bestScoreParent); }
void MenuController::DisableGeneralScore() { Hide(generalScoreParent); }
void MenuController::DisableExtraNosLabel() { extraNosLabel->GetObject().SetActive(false); }

CARSHOP_COMPONENT(MenuController) {
    t.Field("nosDif", &MenuController::nosDif)
        .Field("extraNos", &MenuController::extraNos)
        .Field("smashPoints", &MenuController::smashPoints)
        .Field("tempSmashPoints", &MenuController::tempSmashPoints)
        .Field("scoreLabel", &MenuController::scoreLabel)
        .Field("scoreTypeLabel", &MenuController::scoreTypeLabel)
        .Field("driftMultiplierLabel", &MenuController::driftMultiplierLabel)
        .Field("bestScoreLabel", &MenuController::bestScoreLabel)
        .Field("bestScoreTextLabel", &MenuController::bestScoreTextLabel)
        .Field("bonusCashLabel", &MenuController::bonusCashLabel)
        .Field("extraNosLabel", &MenuController::extraNosLabel)
        .Field("smashPointLabel", &MenuController::smashPointLabel)
        .Field("bestScoreParent", &MenuController::bestScoreParent)
        .Field("bestScoreEffect", &MenuController::bestScoreEffect)
        .Field("smashPointParent", &MenuController::smashPointParent)
        .Field("doubleDriftButton", &MenuController::doubleDriftButton)
        .Field("doubleDriftParent", &MenuController::doubleDriftParent)
        .Field("generalScoreParent", &MenuController::generalScoreParent)
        .Field("doubleDriftSlider", &MenuController::doubleDriftSlider)
        .Field("doubleDriftSliderDecrease", &MenuController::doubleDriftSliderDecrease)
        .Method("StartedScore", &MenuController::StartedScore)
        .Method("JumpedScore", &MenuController::JumpedScore)
        .Method("DriftingScore", &MenuController::DriftingScore)
        .Method("FinishedJumpScore", &MenuController::FinishedJumpScore)
        .Method("FinishedScore", &MenuController::FinishedScore)
        .Method("ExtraNos", &MenuController::ExtraNos)
        .Method("CashBonusArea", &MenuController::CashBonusArea)
        .Method("CashBonusAreaEnter", &MenuController::CashBonusAreaEnter)
        .Method("CashBonusAreaExit", &MenuController::CashBonusAreaExit)
        .Method("LostDrift", &MenuController::StartLostDrift)
        .Method("DoubleDrift", &MenuController::DoubleDrift)
        .Method("SmashPoints", &MenuController::SmashPoints)
        .Method("DisableScorePopup", &MenuController::DisableScorePopup)
        .Method("DisableBestScore", &MenuController::DisableBestScore)
        .Method("DisableGeneralScore", &MenuController::DisableGeneralScore)
        .Method("DisableExtraNosLabel", &MenuController::DisableExtraNosLabel)
        .Method("DestructedProp", &MenuController::DestructedProp);
}
