// Street show: smash point boxes (+300) and avoid penalty boxes (-300) to reach the target in time.
#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/math/Rounding.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Prefs.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/PointsCourses.h"
#include "game/freeroam/Scoring.h"

using freeroam::Hide;
using freeroam::Show;

// Runs a smash-for-points event from countdown to finish. StartStreetShow launches a coroutine
// that resets the score, swaps in the course, holds the car through the countdown, then starts the
// timer and gives control. From then on the two point methods change the shared total in
// mc->scoring->smashPoints and hand over to SetStreetShowSliderValue, which redraws the bar and
// label and ends the event once the target is met. The target is copied from the event during
// setup, so setup must have run before points are counted.
CARSHOP_COMPONENT(PointsCourses) {
    t.Field("requiredPointsToComplete", &PointsCourses::requiredPointsToComplete)
        .Field("streetShowParent", &PointsCourses::streetShowParent)
        .Field("streetShowDashboardParent", &PointsCourses::streetShowDashboardParent)
        .Field("extraTimeSmashButton", &PointsCourses::extraTimeSmashButton)
        .Field("streetShowFinishParent", &PointsCourses::streetShowFinishParent)
        .Field("streetShowTimerLabel", &PointsCourses::streetShowTimerLabel)
        .Field("streetShowCurrentPointsLabel", &PointsCourses::streetShowCurrentPointsLabel)
        .Field("streetShowRequiredPointsLabel", &PointsCourses::streetShowRequiredPointsLabel)
        .Field("extraTimeSmashDiamondLabel", &PointsCourses::extraTimeSmashDiamondLabel)
        .Field("extraTimeSmashLabel", &PointsCourses::extraTimeSmashLabel)
        .Field("streetShowSlider", &PointsCourses::streetShowSlider)
        .Method("StartStreetShow", &PointsCourses::StartStreetShow)
        .Method("StreetShowPointUp", &PointsCourses::StreetShowPointUp)
        .Method("StreetShowPointDown", &PointsCourses::StreetShowPointDown)
        .Method("SetStreetShowSliderValue", &PointsCourses::SetStreetShowSliderValue);
}

namespace {
const eng::Color kGreen{0.2f, 0.95f, 0.3f, 1};
const eng::Color kRed{1, 0.25f, 0.2f, 1};
}  // namespace

// The routine handle goes into mc->eventCo, so the running event is reachable through mc rather
// than through this component.
void PointsCourses::StartStreetShow() { mc->eventCo = StartRoutine(StartStreetShowCo()); }

eng::Routine PointsCourses::StartStreetShowCo() {
    co_await eng::WaitRealSeconds{1};
    EventProperties& e = *mc->eventProperties;
    mc->challengeFlow->CommonChallengeSetUp();
    if (eng::Object* details = mc->gpm->detailAreasParent.Get()) details->SetActive(false);
    // The bonus text grows by five seconds a level: an eventLevelNoZero of 2 gives "+10 secs".
    extraTimeSmashLabel->SetText(LocalizedFormat("+{} secs", {std::to_string(mc->eventLevelNoZero * 5)}));
    Hide(streetShowFinishParent);
    // smashPoints is a running total shared through mc->scoring, so a retry would begin with the
    // last attempt's points without this reset.
    mc->scoring->smashPoints = 0;
    mc->scoring->tempSmashPoints = 0;
    streetShowCurrentPointsLabel->SetText("0");
    streetShowRequiredPointsLabel->SetText(eng::FormatN0(e.requiredPointsToComplete));
    // SetStreetShowSliderValue compares against this field, not against the event, so it has to be
    // filled before the first box is hit.
    requiredPointsToComplete = e.requiredPointsToComplete;
    Hide(mc->scorePopupParent);
    Show(streetShowDashboardParent);
    streetShowSlider->SetValueWithoutNotify(0);

    // A course left from an earlier attempt is removed before its replacement is created; on the
    // first run there is none and Get() yields null.
    if (eng::Object* old = streetShowParent.Get()) GetWorld().Destroy(old);
    GetWorld().GetResources().UnloadUnused();
    streetShowParent = mc->challengeFlow->InstantiateCourse("StreetShows");
    mc->challengeFlow->NoCastShadows(*streetShowParent);

    CheckPointKeeper& keeper =
        eng::Need(streetShowParent->GetComponentInChildren<CheckPointKeeper>(true), "course checkpoints");
    // Checkpoint 0 of the course serves as the car's starting place.
    mc->challengeFlow->PlaceCarAt(*eng::At(keeper.checkpoints, 0));
    Show(mc->gamePlayParent);
    mc->challengeFlow->TurnCameraRigTo(mc->challengeFlow->RecordObject()->Rotation());
    Show(mc->challengeFlow->starterWaitParent);
    mc->drivePause->ResetCarInputs();
    // Control stays off until GiveControl(true) after the 3.5 second wait, so the player can't
    // drive during the countdown.
    mc->vehicleController->canControl = false;
    // Only displays the full time for now; the clock itself is started by StartCountdownTimer once
    // the wait is over.
    mc->challengeFlow->ShowCountdownTime(streetShowTimerLabel, e.time);
    mc->challengeFlow->CountDownChallenge();

    co_await eng::WaitSeconds{3.5};
    Show(extraTimeSmashButton);
    extraTimeSmashDiamondLabel->SetText(std::to_string(mc->challengeFlow->eventBoostDiamond()));
    mc->challengeFlow->StartCountdownTimer(streetShowTimerLabel, mc->eventProperties->time);
    mc->challengeFlow->GiveControl(true);
    co_await eng::WaitSeconds{1};
}

void PointsCourses::StreetShowPointUp(int point) {
    mc->scoring->smashPoints = eng::SatAdd(mc->scoring->smashPoints, point);
    mc->scoring->SmashPoints(point);
    SetStreetShowSliderValue();
}

// Takes the size of the penalty as a positive number and negates it here, so passing 300 lowers
// the total by 300. The total may go below zero.
void PointsCourses::StreetShowPointDown(int point) {
    mc->scoring->smashPoints = eng::SatAdd(mc->scoring->smashPoints, -point);
    mc->scoring->SmashPoints(-point);
    SetStreetShowSliderValue();
}

void PointsCourses::SetStreetShowSliderValue() {
    const float target = static_cast<float>(requiredPointsToComplete);
    // With 1500 required, 300 points fill 0.2 of the bar. A target of 0 would divide by zero, so
    // it counts as full unless the total is negative. The clamp below keeps a negative total at 0
    // and an overshoot at 1.
    float fill = target != 0 ? static_cast<float>(mc->scoring->smashPoints) / target
                             : (mc->scoring->smashPoints >= 0 ? 1.0f : 0.0f);
    streetShowSlider->SetValueWithoutNotify(std::clamp(fill, 0.0f, 1.0f));
    eng::Label& points = *streetShowCurrentPointsLabel;
    points.SetText(eng::FormatN0(mc->scoring->smashPoints));
    // Zero counts as green; only a total below zero turns red.
    points.SetColor(mc->scoring->smashPoints < 0 ? kRed : kGreen);
    // Reaching the target exactly is enough: 1200 plus 300 finishes a 1500 event. The
    // eventFinished flag keeps boxes hit afterwards from finishing it a second time.
    if (!mc->eventFinished && mc->scoring->smashPoints >= requiredPointsToComplete) {
        mc->challengeFlow->FinishedEvent();
        mc->eventFinished = true;
    }
}
