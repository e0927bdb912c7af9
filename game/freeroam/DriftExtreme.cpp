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
#include "game/controls/DriftFriction.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/PointsCourses.h"
#include "game/freeroam/Scoring.h"

using freeroam::Hide;
using freeroam::Show;

// The strings are the names under which reflection finds these members, so renaming one here
// breaks whatever looks it up by the old name.
CARSHOP_COMPONENT(PointsCourses) {
    t.Field("currentDriftPoints", &PointsCourses::currentDriftPoints)
        .Field("distanceFromCheckpoint", &PointsCourses::distanceFromCheckpoint)
        .Field("wrongWayStarted", &PointsCourses::wrongWayStarted)
        .Field("wrongWayDistance", &PointsCourses::wrongWayDistance)
        .Field("driftExtremeParent", &PointsCourses::driftExtremeParent)
        .Field("driftExtremeDashboardParent", &PointsCourses::driftExtremeDashboardParent)
        .Field("driftExtremeTimeParent", &PointsCourses::driftExtremeTimeParent)
        .Field("driftExtremeCheckpointParent", &PointsCourses::driftExtremeCheckpointParent)
        .Field("wrongWayParent", &PointsCourses::wrongWayParent)
        .Field("driftExtremeTimerLabel", &PointsCourses::driftExtremeTimerLabel)
        .Field("driftExtremeCurrentPointsLabel", &PointsCourses::driftExtremeCurrentPointsLabel)
        .Field("driftExtremeRequiredPointsLabel", &PointsCourses::driftExtremeRequiredPointsLabel)
        .Field("driftTotalCheckpointsLabel", &PointsCourses::driftTotalCheckpointsLabel)
        .Field("driftCurrentCheckpointLabel", &PointsCourses::driftCurrentCheckpointLabel)
        .Field("doubleDriftDiamondLabel", &PointsCourses::doubleDriftDiamondLabel)
        .Field("driftExtremeSlider", &PointsCourses::driftExtremeSlider)
        .Method("StartDriftExtreme", &PointsCourses::StartDriftExtreme)
        .Method("SetDriftExtremeDashboard", &PointsCourses::SetDriftExtremeDashboard);
}

// The handle goes into the shared eventCo, so code that holds mc can reach the running event.
void PointsCourses::StartDriftExtreme() { mc->eventCo = StartRoutine(StartDriftExtremeCo()); }

// Sets up a run in two stages. Up to the second wait it builds the course, places the car and
// shows the countdown with the controls locked; after it the car is released, the clock or the
// wrong-way watch is armed and drift handling comes on. The event's driftCheckpointMode picks
// between the two kinds of run in both stages.
eng::Routine PointsCourses::StartDriftExtremeCo() {
    co_await eng::WaitRealSeconds{1};
    EventProperties& e = *mc->eventProperties;
    mc->challengeFlow->CommonChallengeSetUp();
    mc->driftEventMode = true;
    if (eng::Object* details = mc->gpm->detailAreasParent.Get()) details->SetActive(false);
    currentDriftPoints = 0;
    mc->currentTimerLabel = driftExtremeTimerLabel;
    driftExtremeCurrentPointsLabel->SetText("0");
    driftExtremeRequiredPointsLabel->SetText(eng::FormatN0(e.requiredPointsToComplete));
    requiredPointsToComplete = e.requiredPointsToComplete;
    // A value far above the distances on a course, so the first WrongWayWatch measures a shorter
    // one and takes that as its starting point.
    mc->closestDistance = 1000000;
    Show(driftExtremeDashboardParent);
    // Set without notifying, so emptying the bar does not run a slider handler.
    driftExtremeSlider->SetValueWithoutNotify(0);
    mc->wrongWay = false;

    // A course left from an earlier run is destroyed before the next is made, so repeated runs do
    // not pile up courses.
    if (eng::Object* old = driftExtremeParent.Get()) GetWorld().Destroy(old);
    GetWorld().GetResources().UnloadUnused();
    driftExtremeParent = mc->challengeFlow->InstantiateCourse("DriftExtremes");
    CheckPointKeeper& keeper =
        eng::Need(driftExtremeParent->GetComponentInChildren<CheckPointKeeper>(true), "course checkpoints");
    // Needs the new course in place, because the ground to clear is worked out from the positions
    // of its children.
    SetHazardsAside(*driftExtremeParent);

    // The marker is needed in both modes: a run against the clock starts the car at the first
    // checkpoint, yet the camera below still takes its rotation from the marker.
    eng::Object& marker = *mc->challengeFlow->RecordObject();
    if (!e.driftCheckpointMode) {
        mc->challengeFlow->PlaceCarAt(*eng::At(keeper.checkpoints, 0));
        Show(driftExtremeTimeParent);
        Hide(driftExtremeCheckpointParent);
        // This shows the time while the car waits; the clock itself is started after the
        // countdown.
        mc->challengeFlow->ShowCountdownTime(driftExtremeTimerLabel, e.time);
        mc->challengeFlow->NoCastShadows(*driftExtremeParent);
    } else {
        mc->challengeFlow->PlaceCarAt(marker);
        Hide(driftExtremeTimeParent);
        Show(driftExtremeCheckpointParent);
        mc->challengeFlow->EnsureCheckpointCollider("Events/DriftCheckpoint");
        mc->challengeFlow->TakeCourseCheckpoints(*driftExtremeParent);
        // The total comes from the list shared with CheckpointCourses, so it is read after the
        // course's checkpoints have been taken.
        driftTotalCheckpointsLabel->SetText(std::to_string(mc->checkpointCourses->checkpoints.size()));
        driftCurrentCheckpointLabel->SetText("0");
        mc->checkpointCourses->cr->SetGateColor({0, 1, 0.1f, 0.2f});
    }
    Show(mc->gamePlayParent);
    mc->challengeFlow->TurnCameraRigTo(marker.Rotation());
    Show(mc->challengeFlow->starterWaitParent);
    // Comes before the drift flags are set below: while driftExtremeMode is off, the reset also
    // clears driftMode.
    mc->drivePause->ResetCarInputs();
    mc->vehicleController->canControl = false;
    mc->challengeFlow->CountDownChallenge();

    // The car stays locked for these 3.5 seconds while the countdown runs.
    co_await eng::WaitSeconds{3.5};
    // The event is read through mc again, since the routine has been suspended since e was taken.
    if (!mc->eventProperties->driftCheckpointMode) {
        mc->challengeFlow->StartCountdownTimer(driftExtremeTimerLabel, mc->eventProperties->time);
        mc->activateWrongWay = false;
    } else {
        mc->activateWrongWay = true;
    }
    eng::VehicleController& vc = *mc->vehicleController;
    vc.canControl = true;
    vc.handbrakeInput = 0;
    // With this flag up, a later ResetCarInputs leaves driftMode on. Both drift flags have to be
    // set before the wheel friction is refreshed, or the refresh would work from the old handling.
    TheManager::player.driftExtremeMode = true;
    mc->driftMultiplier = 1;
    Show(mc->scoring->doubleDriftButton);
    // The double-drift button may carry its price as a label of its own.
    if (eng::Label* price = doubleDriftDiamondLabel.Get())
        price->SetText(std::to_string(mc->challengeFlow->eventBoostDiamond()));
    TheManager::player.driftMode = true;
    ::RefreshWheelFriction();
    mc->challengeFlow->PressGas();
}

// Switches off explosives standing close to the course and remembers them in hazardsAside. Those
// put aside for an earlier course come back first, so hazards near the old course do not stay
// hidden.
void PointsCourses::SetHazardsAside(const eng::Object& course) {
    BringBackHazards();
    // Every part of the course (its checkpoints, a square's cones) claims the ground around it.
    std::vector<eng::Vec3> parts;
    for (const auto& child : course.Children()) parts.push_back(child->Position());
    constexpr float clearance = 30;
    for (const char* tag : {"tnt", "bigTnt"})
        for (eng::Object* hazard : GetWorld().FindObjectsWithTag(tag))
            for (const eng::Vec3& p : parts) {
                // Height is left out: the distance is measured along the ground, and squares are
                // compared to spare a root. A hazard 20 and 20 away gives 800, under 900, and is
                // put aside; one exactly 30 away along one axis gives 900 and stays.
                const eng::Vec3 d = hazard->Position() - p;
                if (d.x * d.x + d.z * d.z < clearance * clearance) {
                    hazard->SetActive(false);
                    hazardsAside.push_back(hazard);
                    // One close part is enough; going on could enter the same hazard in the list
                    // twice.
                    break;
                }
            }
}

// Undoes SetHazardsAside. A hazard that no longer exists is passed over, and the emptied list
// makes a second call harmless.
void PointsCourses::BringBackHazards() {
    for (ObjRef& o : hazardsAside)
        if (eng::Object* hazard = o.Get()) hazard->SetActive(true);
    hazardsAside.clear();
}

// Redraws the points and, in a run against the clock, also decides the win. A checkpoint run is
// not ended here however many points it has.
void PointsCourses::SetDriftExtremeDashboard() {
    const float target = static_cast<float>(requiredPointsToComplete);
    // A target of 0 counts as a full bar instead of dividing by zero. With 750 of 1000 points the
    // fill is 0.75; points below zero are clamped to an empty bar and turn the label red.
    float fill = target != 0 ? currentDriftPoints / target : 1.0f;
    driftExtremeSlider->SetValueWithoutNotify(std::clamp(fill, 0.0f, 1.0f));
    eng::Label& points = *driftExtremeCurrentPointsLabel;
    points.SetText(eng::FormatN0(static_cast<double>(currentDriftPoints)));
    points.SetColor(currentDriftPoints < 0 ? eng::Color{1, 0.25f, 0.2f, 1} : eng::Color{0.2f, 0.95f, 0.3f, 1});
    // eventFinished lets the win be declared once, although the dashboard may be redrawn
    // afterwards.
    if (!mc->eventProperties->driftCheckpointMode && !mc->eventFinished && currentDriftPoints >= target) {
        mc->challengeFlow->FinishedEvent();
        mc->eventFinished = true;
    }
}

// Compares the car's distance to the current checkpoint with the shortest one reached so far. It
// counts on closestDistance being raised again when the checkpoint collider moves on, or the way
// to a farther gate would look like driving back.
void PointsCourses::WrongWayWatch() {
    eng::Object& car = *TheManager::rig.carObject;
    const float d = eng::Distance(mc->checkpointCourses->checkpointCollider->Position(), car.Position());
    distanceFromCheckpoint = d;
    // Only a new shortest distance clears the warning; merely turning round does not.
    if (d < mc->closestDistance) {
        mc->closestDistance = d;
        mc->wrongWay = false;
        Hide(wrongWayParent);
        wrongWayStarted = false;
    }
    // The spot where the car began to fall back is kept until it gets closer than ever again.
    if (d > mc->closestDistance && !wrongWayStarted) {
        wrongWayStarted = true;
        wrongWayStartedPosition = car.Position();
    }
    if (wrongWayStarted) {
        wrongWayDistance = eng::Distance(wrongWayStartedPosition, car.Position());
        // A small detour is forgiven. With a closest distance of 40, a car at 43 sets the starting
        // spot; more than 12 in a straight line from there brings the warning, which stays until
        // the distance drops under 40.
        if (wrongWayDistance > 12) {
            // The score is closed before the flag goes up and the popup is hidden.
            mc->scoring->FinishedScore();
            mc->wrongWay = true;
            Show(wrongWayParent);
            Hide(mc->scorePopupParent);
        }
    }
}
