// Drift extreme: drift handling for the whole run, finished drifts banked as points, against the
// clock or judged at the last checkpoint with a wrong-way watch.
#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/math/Rounding.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Sprite.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"

using freeroam::Hide;
using freeroam::Show;

CARSHOP_COMPONENT(MenuController) {
    t.Field("currentDriftPoints", &MenuController::currentDriftPoints)
        .Field("distanceFromCheckpoint", &MenuController::distanceFromCheckpoint)
        .Field("wrongWayStarted", &MenuController::wrongWayStarted)
        .Field("wrongWayDistance", &MenuController::wrongWayDistance)
        .Field("driftExtremeParent", &MenuController::driftExtremeParent)
        .Field("driftExtremeDashboardParent", &MenuController::driftExtremeDashboardParent)
        .Field("driftExtremeTimeParent", &MenuController::driftExtremeTimeParent)
        .Field("driftExtremeCheckpointParent", &MenuController::driftExtremeCheckpointParent)
        .Field("wrongWayParent", &MenuController::wrongWayParent)
        .Field("driftExtremeTimerLabel", &MenuController::driftExtremeTimerLabel)
        .Field("driftExtremeCurrentPointsLabel", &MenuController::driftExtremeCurrentPointsLabel)
        .Field("driftExtremeRequiredPointsLabel", &MenuController::driftExtremeRequiredPointsLabel)
        .Field("driftTotalCheckpointsLabel", &MenuController::driftTotalCheckpointsLabel)
        .Field("driftCurrentCheckpointLabel", &MenuController::driftCurrentCheckpointLabel)
        .Field("doubleDriftDiamondLabel", &MenuController::doubleDriftDiamondLabel)
        .Field("driftExtremeSlider", &MenuController::driftExtremeSlider)
        .Method("StartDriftExtreme", &MenuController::StartDriftExtreme)
        .Method("SetDriftExtremeDashboard", &MenuController::SetDriftExtremeDashboard);
}

void MenuController::StartDriftExtreme() { eventCo = StartRoutine(StartDriftExtremeCo()); }

eng::Routine MenuController::StartDriftExtremeCo() {
    co_await eng::WaitRealSeconds{1};
    EventProperties& e = *eventProperties;
    CommonChallengeSetUp();
    driftEventMode = true;
    if (eng::Object* details = gpm->detailAreasParent.Get()) details->SetActive(false);
    currentDriftPoints = 0;
    currentTimerLabel = driftExtremeTimerLabel;
    driftExtremeCurrentPointsLabel->SetText("0");
    driftExtremeRequiredPointsLabel->SetText(eng::FormatN0(e.requiredPointsToComplete));
    requiredPointsToComplete = e.requiredPointsToComplete;
    closestDistance = 1000000;
    Show(driftExtremeDashboardParent);
    driftExtremeSlider->SetValueWithoutNotify(0);
    wrongWay = false;

    if (eng::Object* old = driftExtremeParent.Get()) GetWorld().Destroy(old);
    GetWorld().GetResources().UnloadUnused();
    driftExtremeParent = InstantiateCourse("DriftExtremes");
    CheckPointKeeper& keeper =
        eng::Need(driftExtremeParent->GetComponentInChildren<CheckPointKeeper>(true), "course checkpoints");

    eng::Object& marker = *RecordObject();
    if (!e.driftCheckpointMode) {
        PlaceCarAt(*eng::At(keeper.checkpoints, 0));
        Show(driftExtremeTimeParent);
        Hide(driftExtremeCheckpointParent);
        ShowCountdownTime(driftExtremeTimerLabel, e.time);
        NoCastShadows(*driftExtremeParent);
    } else {
        PlaceCarAt(marker);
        Hide(driftExtremeTimeParent);
        Show(driftExtremeCheckpointParent);
        EnsureCheckpointCollider("Events/DriftCheckpoint");
        TakeCourseCheckpoints(*driftExtremeParent);
        driftTotalCheckpointsLabel->SetText(std::to_string(checkpoints.size()));
        driftCurrentCheckpointLabel->SetText("0");
        cr->SetGateColor({0, 1, 0.1f, 0.2f});
    }
    Show(gamePlayParent);
    TurnCameraRigTo(marker.Rotation());
    Show(starterWaitParent);
    ResetCarInputs();
    vehicleController->canControl = false;
    CountDownChallenge();

    co_await eng::WaitSeconds{3.5};
    if (!eventProperties->driftCheckpointMode) {
        StartCountdownTimer(driftExtremeTimerLabel, eventProperties->time);
        activateWrongWay = false;
    } else {
        activateWrongWay = true;
    }
    eng::VehicleController& vc = *vehicleController;
    vc.canControl = true;
    vc.handbrakeInput = 0;
    TheManager::player.driftExtremeMode = true;
    driftMultiplier = 1;
    Show(doubleDriftButton);
    // The double-drift button may carry its price as a label of its own.
    if (eng::Label* price = doubleDriftDiamondLabel.Get()) price->SetText(std::to_string(eventBoostDiamond()));
    TheManager::player.driftMode = true;
    vc.RefreshWheelFriction();
    PressGas();
}

void MenuController::SetDriftExtremeDashboard() {
    const float target = static_cast<float>(requiredPointsToComplete);
    float fill = target != 0 ? currentDriftPoints / target : 1.0f;
    driftExtremeSlider->SetValueWithoutNotify(std::clamp(fill, 0.0f, 1.0f));
    eng::Label& points = *driftExtremeCurrentPointsLabel;
    points.SetText(eng::FormatN0(static_cast<double>(currentDriftPoints)));
    points.SetColor(currentDriftPoints < 0 ? eng::Color{1, 0.25f, 0.2f, 1} : eng::Color{0.2f, 0.95f, 0.3f, 1});
    if (!eventProperties->driftCheckpointMode && !eventFinished && currentDriftPoints >= target) {
        FinishedEvent();
        eventFinished = true;
    }
}

void MenuController::WrongWayWatch() {
    eng::Object& car = *TheManager::rig.carObject;
    const float d = eng::Distance(checkpointCollider->Position(), car.Position());
    distanceFromCheckpoint = d;
    if (d < closestDistance) {
        closestDistance = d;
        wrongWay = false;
        Hide(wrongWayParent);
        wrongWayStarted = false;
    }
    if (d > closestDistance && !wrongWayStarted) {
        wrongWayStarted = true;
        wrongWayStartedPosition = car.Position();
    }
    if (wrongWayStarted) {
        wrongWayDistance = eng::Distance(wrongWayStartedPosition, car.Position());
        if (wrongWayDistance > 12) {
            FinishedScore();
            wrongWay = true;
            Show(wrongWayParent);
            Hide(scorePopupParent);
        }
    }
}
