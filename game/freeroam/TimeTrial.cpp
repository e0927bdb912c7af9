// Time trials, point to point and by laps, through one checkpoint trigger that moves on.
#include <cstdio>

#include "engine/core/Errors.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/ui/Sprite.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Prefs.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/Ghost.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/PointsCourses.h"
#include "game/freeroam/Scoring.h"
#include "game/freeroam/TimerObject.h"

using freeroam::Hide;
using freeroam::Show;

// Drives checkpoint events with a single trigger object that is moved along the course instead of
// one trigger per checkpoint. StartTimeTrial launches a coroutine that builds the course, holds
// the car through the countdown, then starts the timer, the controls and the ghost.
// MoveCheckpointCollider then advances the shared progress, currentCheckpointNumber and
// currentLap, and decides by event type whether the event is over. Ghost handling runs beside it:
// StartGhost opens a recording and loads a rival, MarkGhostCheckpoint logs the splits, and
// EndGhost stores the run and removes both, so the last split must be marked before EndGhost.
CARSHOP_COMPONENT(CheckpointCourses) {
    t.Field("checkpoints", &CheckpointCourses::checkpoints)
        .Field("checkpointCollider", &CheckpointCourses::checkpointCollider)
        .Field("currentCheckpointNumber", &CheckpointCourses::currentCheckpointNumber)
        .Field("currentLap", &CheckpointCourses::currentLap)
        .Field("lastCheckpointPosition", &CheckpointCourses::lastCheckpointPosition)
        .Field("timeTrialParent", &CheckpointCourses::timeTrialParent)
        .Field("parkourParent", &CheckpointCourses::parkourParent)
        .Field("navArrow", &CheckpointCourses::navArrow)
        .Field("timeTrialDashboardParent", &CheckpointCourses::timeTrialDashboardParent)
        .Field("timeTrialLapParent", &CheckpointCourses::timeTrialLapParent)
        .Field("timeTrialNoLapParent", &CheckpointCourses::timeTrialNoLapParent)
        .Field("extraTimeTrialButton", &CheckpointCourses::extraTimeTrialButton)
        .Field("timeTrialTimerLabel", &CheckpointCourses::timeTrialTimerLabel)
        .Field("totalCheckpointLabel", &CheckpointCourses::totalCheckpointLabel)
        .Field("completedCheckpointLabel", &CheckpointCourses::completedCheckpointLabel)
        .Field("totalLapLabel", &CheckpointCourses::totalLapLabel)
        .Field("currentLapLabel", &CheckpointCourses::currentLapLabel)
        .Field("extraTimeTrialDiamondLabel", &CheckpointCourses::extraTimeTrialDiamondLabel)
        .Field("extraTimeTimeLabel", &CheckpointCourses::extraTimeTimeLabel)
        .Field("ghostGapLabel", &CheckpointCourses::ghostGapLabel)
        .Field("ghostOnIndicator", &CheckpointCourses::ghostOnIndicator)
        .Field("ghostOffIndicator", &CheckpointCourses::ghostOffIndicator)
        .Method("GhostButton", &CheckpointCourses::GhostButton)
        .Method("StartTimeTrial", &CheckpointCourses::StartTimeTrial)
        .Method("MoveCheckpointCollider", &CheckpointCourses::MoveCheckpointCollider);
}

namespace {
const eng::Color kCyan{0, 1, 1, 0.2f};
const eng::Color kRed{1, 0, 0, 0.1f};
}  // namespace

void CheckpointCourses::StartTimeTrial() { mc->eventCo = StartRoutine(StartTimeTrialCo()); }

eng::Routine CheckpointCourses::StartTimeTrialCo() {
    co_await eng::WaitRealSeconds{1};
    EventProperties& e = *mc->eventProperties;
    mc->challengeFlow->CommonChallengeSetUp();
    GetWorld().GetResources().UnloadUnused();
    extraTimeTimeLabel->SetText(LocalizedFormat("+{} secs", {std::to_string(mc->eventLevelNoZero * 5)}));
    // A lap count above zero selects the lap display; zero or less means point to point, the same
    // split MoveCheckpointCollider uses when it decides on a win.
    if (e.lap > 0) {
        Show(timeTrialLapParent);
        Hide(timeTrialNoLapParent);
        totalLapLabel->SetText(std::to_string(e.lap));
        // The win test is currentLap == e.lap, so a leftover count would shorten the race:
        // starting at 1 with three laps required would end it after two.
        currentLap = 0;
        currentLapLabel->SetText("0");
    } else {
        Show(timeTrialNoLapParent);
        Hide(timeTrialLapParent);
    }
    Show(timeTrialDashboardParent);

    if (eng::Object* old = timeTrialParent.Get()) GetWorld().Destroy(old);
    timeTrialParent = mc->challengeFlow->InstantiateCourse("TimeTrials");
    mc->challengeFlow->EnsureCheckpointCollider("Events/CheckpointCollider");

    eng::Object& marker = *mc->challengeFlow->RecordObject();
    mc->challengeFlow->PlaceCarAt(marker);
    // The total shown below and the route copied in StartGhost both come from checkpoints, so the
    // course's own must be taken before either is read.
    mc->challengeFlow->TakeCourseCheckpoints(*timeTrialParent);
    totalCheckpointLabel->SetText(std::to_string(checkpoints.size()));
    completedCheckpointLabel->SetText("0");
    Show(mc->gamePlayParent);
    cr->SetGateColor(kCyan);
    mc->challengeFlow->TurnCameraRigTo(marker.Rotation());
    Show(mc->challengeFlow->starterWaitParent);
    mc->drivePause->ResetCarInputs();
    // The car stays locked until GiveControl(true) follows the 3.5 second wait.
    mc->vehicleController->canControl = false;
    mc->challengeFlow->ShowCountdownTime(timeTrialTimerLabel, e.time);
    mc->challengeFlow->CountDownChallenge();

    co_await eng::WaitSeconds{3.5};
    Show(extraTimeTrialButton);
    extraTimeTrialDiamondLabel->SetText(std::to_string(mc->challengeFlow->eventBoostDiamond()));
    mc->challengeFlow->StartCountdownTimer(timeTrialTimerLabel, mc->eventProperties->time);
    mc->challengeFlow->GiveControl(true);
    // The recorder is created only now, after control is given, so the countdown is not part of
    // the recorded run.
    StartGhost();
    co_await eng::WaitSeconds{1};
}

// ---------------------------------------------------------------- the ghost

bool CheckpointCourses::GhostsEnabled() const {
    // The key begins with the player's name, so each player has a separate setting. A player
    // without a stored value gets ghosts switched on.
    const std::string key = TheManager::player.currentPlayerName + "GhostsEnabled";
    return !Prefs::HasKey(key) || Prefs::GetInt(key) != 0;
}

void CheckpointCourses::GhostButton() {
    const bool on = !GhostsEnabled();
    Prefs::SetInt(TheManager::player.currentPlayerName + "GhostsEnabled", on ? 1 : 0);
    freeroam::SetShownIfAny(ghostOnIndicator, on);
    freeroam::SetShownIfAny(ghostOffIndicator, !on);
    // Hides or shows a ghost that already exists, leaving the recorder running. If ghosts were off
    // when StartGhost ran, no ghost car was made, and switching them on takes effect at the next
    // start.
    if (eng::Object* ghost = ghostCar ? &ghostCar->GetObject() : nullptr) ghost->SetActive(on);
}

void CheckpointCourses::StartGhost() {
    // Clears whatever an earlier run left behind. If a recorder is still alive, that unfinished
    // run is also offered for saving before the new one begins.
    EndGhost(false);
    eng::Object* recorder = GetWorld().CreateObject("GhostRecorder");
    ghostRecorder = recorder->AddComponent<GhostRecorder>();
    if (eng::Label* gap = ghostGapLabel.Get()) gap->GetObject().SetActive(false);
    EventProperties& e = *mc->eventProperties;
    std::vector<eng::Vec3> route;
    for (ObjRef& c : checkpoints) route.push_back(c->Position());
    // The route is stored before the setting is checked, so runs driven with ghosts off are still
    // recorded and can serve as a ghost later.
    ghostRecorder->run.route = route;
    if (!GhostsEnabled()) return;
    // The best earlier run of this route, at whatever level it was driven.
    const int level = mc->challengeFlow->Level(e);
    const std::string map = mc->gpm ? mc->gpm->challengeKeyPrefix : std::string();
    GhostRun best;
    bool found = false;
    // Looks through the files for levels 0 to 2, since the same route can have been driven at each
    // of them; a file that doesn't load is passed over.
    for (int l = 0; l < 3; ++l) {
        GhostRun run;
        if (!GhostRun::Load(GhostRun::FileFor(e.eventNo, l, map), run)) continue;
        // A run counts if its route matches this one. One stored without a route can't show that,
        // so it is accepted only from the current level's file: at level 1, a routeless run from
        // level 0 is skipped.
        if (!(run.SameRoute(route) || (l == level && run.route.empty()))) continue;
        // The first accepted run is taken without a comparison, because best is still an empty
        // default at that point.
        if (!found || run.BetterThan(best)) best = std::move(run);
        found = true;
    }
    if (found) ghostCar = GhostCar::Create(GetWorld(), *TheManager::rig.carObject, std::move(best));
}

void CheckpointCourses::MarkGhostCheckpoint() {
    GhostRecorder* recorder = ghostRecorder.Get();
    if (!recorder) return;
    // The split is recorded even when there is no ghost to compare with, so the saved run has its
    // checkpoint times for later races.
    recorder->Mark();
    GhostCar* ghost = ghostCar.Get();
    eng::Label* gap = ghostGapLabel.Get();
    // Index of the latest split. Should the list be empty, the unsigned subtraction wraps to a
    // huge value, which the range test below turns away. That test also covers a ghost with fewer
    // splits than this run.
    const size_t i = recorder->run.checkpointTimes.size() - 1;
    if (!ghost || !gap || i >= ghost->run.checkpointTimes.size()) return;
    // Green ahead of the best run, red behind it.
    const float d = recorder->clock - ghost->run.checkpointTimes[i];
    char text[32];
    // The plus flag forces a sign: a clock of 32.5 against a ghost split of 33.1 shows "-0.60" in
    // green, while a dead heat shows "+0.00", also green.
    std::snprintf(text, sizeof text, "%+.2f", static_cast<double>(d));
    gap->SetText(text);
    gap->SetColor(d <= 0 ? eng::Color{0.25f, 0.95f, 0.35f, 1} : eng::Color{1, 0.3f, 0.25f, 1});
    gap->GetObject().SetActive(true);
}

void CheckpointCourses::EndGhost(bool won) {
    if (GhostRecorder* recorder = ghostRecorder.Get()) {
        // Won, failed or left, the run is kept when it is the best yet: a player who retries sees
        // the attempt before. The level is the one it was driven at: a win is not counted yet.
        if (mc->eventProperties) {
            // A win takes the recorder's clock as the final time. Otherwise the clock is used only
            // if no positive time has been set, so one already in the run is kept.
            if (won || recorder->run.time <= 0) recorder->run.time = recorder->clock;
            EventProperties& e = *mc->eventProperties;
            const std::string map = mc->gpm ? mc->gpm->challengeKeyPrefix : std::string();
            GhostRun::SaveIfBetter(GhostRun::FileFor(e.eventNo, mc->challengeFlow->Level(e), map), recorder->run);
        }
        // Destroyed only after saving, because the run lives inside the recorder.
        GetWorld().Destroy(&recorder->GetObject());
    }
    if (GhostCar* ghost = ghostCar.Get()) GetWorld().Destroy(&ghost->GetObject());
    // With both references cleared, a second call finds nothing to save or destroy. StartGhost
    // relies on this when it calls EndGhost after a race that has already ended.
    ghostRecorder = nullptr;
    ghostCar = nullptr;
}

// Handles one reached checkpoint for all three event types. It needs a non-empty course and throws
// otherwise. Each branch either ends the event or advances currentCheckpointNumber and moves the
// trigger there; an unrecognised event type leaves the trigger where it is.
void CheckpointCourses::MoveCheckpointCollider() {
    EventProperties& e = *mc->eventProperties;
    const int count = static_cast<int>(checkpoints.size());
    if (count == 0) eng::ThrowMissing("checkpoints of the running course");
    eng::Object& trigger = *checkpointCollider;
    CheckpointRotator& rotator = *cr;
    // Taken before the number advances, so it refers to the checkpoint just reached and not to the
    // next one.
    lastCheckpointPosition = eng::At(checkpoints, currentCheckpointNumber);
    if (eng::Object* panel = rotator.panelObject.Get()) {
        panel->SetActive(true);
        TheManager::ScaleTweener(panel);
    }
    // True when the next stop is the last one: of 5 checkpoints, reaching number 3 sends the
    // trigger to number 4, and the gate turns red for it.
    if (currentCheckpointNumber + 2 == count) rotator.SetGateColor(kRed);

    auto moveTo = [&](int n) {
        eng::Object& cp = *eng::At(checkpoints, n);
        trigger.SetPosition(cp.Position());
        trigger.SetRotation(cp.Rotation());
    };

    if (e.eventType == "TimeTrial") {
        int n = currentCheckpointNumber;
        bool won = false;
        // The last checkpoint ends either the race or a lap. With 5 checkpoints and 2 laps, the
        // first arrival at number 4 makes currentLap 1 and sends the trigger back to 0; the second
        // makes it 2 and wins.
        if (n == count - 1) {
            TimerObject* timer = mc->timerClass.Get();
            if (!timer || timer->time <= 0) return;  // the failure is already on its way
            if (e.lap <= 0) {
                won = true;
            } else {
                // The gate turned red on the way to the last checkpoint, so a new lap has to set
                // it back.
                rotator.SetGateColor(kCyan);
                ++currentLap;
                currentLapLabel->SetText(std::to_string(currentLap));
                won = currentLap == e.lap;
                n = 0;
            }
            if (won) {
                // The final split must be logged first, since EndGhost saves the run and then
                // drops the recorder.
                MarkGhostCheckpoint();
                EndGhost(true);
                mc->challengeFlow->FinishedEvent();
                // Switching the trigger off keeps the finish from being reached again after the
                // win.
                trigger.SetActive(false);
                return;
            }
        } else {
            ++n;
        }
        // Lap ends pass through here as well, so the split list keeps growing from lap to lap
        // instead of starting over, and splits are compared with the ghost's by their place in the
        // whole race.
        MarkGhostCheckpoint();
        currentCheckpointNumber = n;
        moveTo(n);
        // The index of the next checkpoint equals the number passed in this lap, so the label
        // returns to 0 when a new lap begins.
        completedCheckpointLabel->SetText(std::to_string(n));
    } else if (e.eventType == "Parkour") {
        // Parkour has no laps and no timer test here: arriving at the last checkpoint finishes it
        // at once.
        if (currentCheckpointNumber == count - 1) {
            mc->challengeFlow->FinishedEvent();
            trigger.SetActive(false);
            return;
        }
        ++currentCheckpointNumber;
        moveTo(currentCheckpointNumber);
        parkourCompleted->SetText(std::to_string(currentCheckpointNumber));
    } else if (e.eventType == "DriftExtreme") {
        // The wrong-way state belongs to the stretch just driven, so it is cleared at every
        // checkpoint, the last included, before the next stretch begins.
        mc->closestDistance = 1000000;
        mc->wrongWay = false;
        Hide(mc->pointsCourses->wrongWayParent);
        if (currentCheckpointNumber == count - 1) {
            // Called before the points are compared, so that anything it settles in
            // currentDriftPoints counts towards the result.
            mc->scoring->FinishedScore();
            // Reaching the end is not enough in a drift event: the points must at least equal the
            // requirement, and falling short ends it as a failure.
            if (mc->pointsCourses->currentDriftPoints >=
                static_cast<float>(mc->pointsCourses->requiredPointsToComplete)) {
                mc->challengeFlow->FinishedEvent();
                trigger.SetActive(false);
            } else {
                mc->challengeFlow->FinishedGameCoroutine(false);
            }
            return;
        }
        ++currentCheckpointNumber;
        moveTo(currentCheckpointNumber);
        mc->pointsCourses->driftCurrentCheckpointLabel->SetText(std::to_string(currentCheckpointNumber));
    }
}

// Creates the arrow and tells it what to point at and which car to follow. A missing template or
// NavArrow component is reported by name through Need. navArrow holds the root object, while the
// component itself may sit on a child.
void CheckpointCourses::InstantiateNavArrow(eng::Object* lookTarget, eng::Object* carPosition) {
    auto& t = eng::Need(eng::LoadResource<eng::Template>("Misc/NavArrow"), "template \"Misc/NavArrow\"");
    eng::Object* arrow = GetWorld().Instantiate(*t.Root());
    navArrow = arrow;
    NavArrow& nav = eng::Need(arrow->GetComponentInChildren<NavArrow>(true), "NavArrow on \"Misc/NavArrow\"");
    nav.target = lookTarget;
    nav.carTransform = carPosition;
}
