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
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"

using freeroam::Hide;
using freeroam::Show;

// Registers the street-show part of the class; the time-trial part is registered in its own file.
// The strings are the names reflection knows the members by, so renaming a member in C++ does not
// require changing its string.
CARSHOP_COMPONENT(MenuController) {
    t.Field("requiredPointsToComplete", &MenuController::requiredPointsToComplete)
        .Field("streetShowParent", &MenuController::streetShowParent)
        .Field("streetShowDashboardParent", &MenuController::streetShowDashboardParent)
        .Field("extraTimeSmashButton", &MenuController::extraTimeSmashButton)
        .Field("streetShowFinishParent", &MenuController::streetShowFinishParent)
        .Field("streetShowTimerLabel", &MenuController::streetShowTimerLabel)
        .Field("streetShowCurrentPointsLabel", &MenuController::streetShowCurrentPointsLabel)
        .Field("streetShowRequiredPointsLabel", &MenuController::streetShowRequiredPointsLabel)
        .Field("extraTimeSmashDiamondLabel", &MenuController::extraTimeSmashDiamondLabel)
        .Field("extraTimeSmashLabel", &MenuController::extraTimeSmashLabel)
        .Field("streetShowSlider", &MenuController::streetShowSlider)
        .Method("StartStreetShow", &MenuController::StartStreetShow)
        .Method("StreetShowPointUp", &MenuController::StreetShowPointUp)
        .Method("StreetShowPointDown", &MenuController::StreetShowPointDown)
        .Method("SetStreetShowSliderValue", &MenuController::SetStreetShowSliderValue);
}

namespace {
const eng::Color kGreen{0.2f, 0.95f, 0.3f, 1};
const eng::Color kRed{1, 0.25f, 0.2f, 1};
}  // namespace

// The routine is kept in eventCo so that the running event can still be reached after this call
// returns.
void MenuController::StartStreetShow() { eventCo = StartRoutine(StartStreetShowCo()); }

// Runs in two stages: the course, labels and car are prepared while control is locked, then after
// a 3.5-second countdown the timer starts and the player gets control.
eng::Routine MenuController::StartStreetShowCo() {
    co_await eng::WaitRealSeconds{1};
    EventProperties& e = *eventProperties;
    CommonChallengeSetUp();
    if (eng::Object* details = gpm->detailAreasParent.Get()) details->SetActive(false);
    // At level 3 this reads "+15 secs".
    extraTimeSmashLabel->SetText(LocalizedFormat("+{} secs", {std::to_string(eventLevelNoZero * 5)}));
    Hide(streetShowFinishParent);
    smashPoints = 0;
    tempSmashPoints = 0;
    streetShowCurrentPointsLabel->SetText("0");
    streetShowRequiredPointsLabel->SetText(eng::FormatN0(e.requiredPointsToComplete));
    // The target is copied into the controller because SetStreetShowSliderValue measures against
    // this copy, not against the event.
    requiredPointsToComplete = e.requiredPointsToComplete;
    Hide(scorePopupParent);
    Show(streetShowDashboardParent);
    streetShowSlider->SetValueWithoutNotify(0);

    // The field holds one course at a time, so the previous one is destroyed before the reference
    // is replaced; otherwise it would stay in the world beside the new one.
    if (eng::Object* old = streetShowParent.Get()) GetWorld().Destroy(old);
    GetWorld().GetResources().UnloadUnused();
    streetShowParent = InstantiateCourse("StreetShows");
    NoCastShadows(*streetShowParent);

    CheckPointKeeper& keeper =
        eng::Need(streetShowParent->GetComponentInChildren<CheckPointKeeper>(true), "course checkpoints");
    // The car goes to the first checkpoint, while the camera takes its direction from the record
    // object.
    PlaceCarAt(*eng::At(keeper.checkpoints, 0));
    Show(gamePlayParent);
    TurnCameraRigTo(RecordObject()->Rotation());
    Show(starterWaitParent);
    ResetCarInputs();
    vehicleController->canControl = false;
    // This only displays the full time; the clock starts with StartCountdownTimer after the wait,
    // so the countdown costs the player nothing.
    ShowCountdownTime(streetShowTimerLabel, e.time);
    CountDownChallenge();

    co_await eng::WaitSeconds{3.5};
    Show(extraTimeSmashButton);
    extraTimeSmashDiamondLabel->SetText(std::to_string(eventBoostDiamond()));
    StartCountdownTimer(streetShowTimerLabel, eventProperties->time);
    GiveControl(true);
    co_await eng::WaitSeconds{1};
}

// smashPoints holds the running total, while SmashPoints gets just this box's signed amount.
// SatAdd stops at the limit of int instead of wrapping, and the slider comes last because it reads
// the new total.
void MenuController::StreetShowPointUp(int point) {
    smashPoints = eng::SatAdd(smashPoints, point);
    SmashPoints(point);
    SetStreetShowSliderValue();
}

// The total may go below zero: a 300-point penalty at 0 gives -300, shown in red with an empty
// slider.
void MenuController::StreetShowPointDown(int point) {
    smashPoints = eng::SatAdd(smashPoints, -point);
    SmashPoints(-point);
    SetStreetShowSliderValue();
}

void MenuController::SetStreetShowSliderValue() {
    const float target = static_cast<float>(requiredPointsToComplete);
    // With a target of 1500, 900 points fill 0.6 of the slider. A zero target avoids the division
    // and counts as full unless the total is negative; the clamp below covers totals under zero or
    // beyond the target.
    float fill = target != 0 ? static_cast<float>(smashPoints) / target : (smashPoints >= 0 ? 1.0f : 0.0f);
    streetShowSlider->SetValueWithoutNotify(std::clamp(fill, 0.0f, 1.0f));
    eng::Label& points = *streetShowCurrentPointsLabel;
    points.SetText(eng::FormatN0(smashPoints));
    points.SetColor(smashPoints < 0 ? kRed : kGreen);
    // eventFinished keeps further boxes from finishing the event again, though their points are
    // still added and shown.
    if (!eventFinished && smashPoints >= requiredPointsToComplete) {
        FinishedEvent();
        eventFinished = true;
    }
}
