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
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/Ghost.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/TimerObject.h"

using freeroam::Hide;
using freeroam::Show;

CARSHOP_COMPONENT(MenuController) {
    t.Field("checkpoints", &MenuController::checkpoints)
        .Field("checkpointCollider", &MenuController::checkpointCollider)
        .Field("currentCheckpointNumber", &MenuController::currentCheckpointNumber)
        .Field("currentLap", &MenuController::currentLap)
        .Field("lastCheckpointPosition", &MenuController::lastCheckpointPosition)
        .Field("timeTrialParent", &MenuController::timeTrialParent)
        .Field("parkourParent", &MenuController::parkourParent)
        .Field("navArrow", &MenuController::navArrow)
        .Field("timeTrialDashboardParent", &MenuController::timeTrialDashboardParent)
        .Field("timeTrialLapParent", &MenuController::timeTrialLapParent)
        .Field("timeTrialNoLapParent", &MenuController::timeTrialNoLapParent)
        .Field("extraTimeTrialButton", &MenuController::extraTimeTrialButton)
        .Field("timeTrialTimerLabel", &MenuController::timeTrialTimerLabel)
        .Field("totalCheckpointLabel", &MenuController::totalCheckpointLabel)
        .Field("completedCheckpointLabel", &MenuController::completedCheckpointLabel)
        .Field("totalLapLabel", &MenuController::totalLapLabel)
        .Field("currentLapLabel", &MenuController::currentLapLabel)
        .Field("extraTimeTrialDiamondLabel", &MenuController::extraTimeTrialDiamondLabel)
        .Field("extraTimeTimeLabel", &MenuController::extraTimeTimeLabel)
        .Field("ghostGapLabel", &MenuController::ghostGapLabel)
        .Field("ghostOnIndicator", &MenuController::ghostOnIndicator)
        .Field("ghostOffIndicator", &MenuController::ghostOffIndicator)
        .Method("GhostButton", &MenuController::GhostButton)
        .Method("StartTimeTrial", &MenuController::StartTimeTrial)
        .Method("MoveCheckpointCollider", &MenuController::MoveCheckpointCollider);
}

namespace {
const eng::Color kCyan{0, 1, 1, 0.2f};
const eng::Color kRed{1, 0, 0, 0.1f};
}  // namespace

void MenuController::StartTimeTrial() { eventCo = StartRoutine(StartTimeTrialCo()); }

eng::Routine MenuController::StartTimeTrialCo() {
    co_await eng::WaitRealSeconds{1};
    EventProperties& e = *eventProperties;
    CommonChallengeSetUp();
    GetWorld().GetResources().UnloadUnused();
    extraTimeTimeLabel->SetText(LocalizedFormat("+{} secs", {std::to_string(eventLevelNoZero * 5)}));
    if (e.lap > 0) {
        Show(timeTrialLapParent);
        Hide(timeTrialNoLapParent);
        totalLapLabel->SetText(std::to_string(e.lap));
        currentLap = 0;
        currentLapLabel->SetText("0");
    } else {
        Show(timeTrialNoLapParent);
        Hide(timeTrialLapParent);
    }
    Show(timeTrialDashboardParent);

    if (eng::Object* old = timeTrialParent.Get()) GetWorld().Destroy(old);
    timeTrialParent = InstantiateCourse("TimeTrials");
    EnsureCheckpointCollider("Events/CheckpointCollider");

    eng::Object& marker = *RecordObject();
    PlaceCarAt(marker);
    TakeCourseCheckpoints(*timeTrialParent);
    totalCheckpointLabel->SetText(std::to_string(checkpoints.size()));
    completedCheckpointLabel->SetText("0");
    Show(gamePlayParent);
    cr->SetGateColor(kCyan);
    TurnCameraRigTo(marker.Rotation());
    Show(starterWaitParent);
    ResetCarInputs();
    vehicleController->canControl = false;
    ShowCountdownTime(timeTrialTimerLabel, e.time);
    CountDownChallenge();

    co_await eng::WaitSeconds{3.5};
    Show(extraTimeTrialButton);
    extraTimeTrialDiamondLabel->SetText(std::to_string(eventBoostDiamond()));
    StartCountdownTimer(timeTrialTimerLabel, eventProperties->time);
    GiveControl(true);
    StartGhost();
    co_await eng::WaitSeconds{1};
}

// ---------------------------------------------------------------- the ghost

bool MenuController::GhostsEnabled() const {
    const std::string key = TheManager::player.currentPlayerName + "GhostsEnabled";
    return !Prefs::HasKey(key) || Prefs::GetInt(key) != 0;
}

void MenuController::GhostButton() {
    const bool on = !GhostsEnabled();
    Prefs::SetInt(TheManager::player.currentPlayerName + "GhostsEnabled", on ? 1 : 0);
    freeroam::SetShownIfAny(ghostOnIndicator, on);
    freeroam::SetShownIfAny(ghostOffIndicator, !on);
    if (eng::Object* ghost = ghostCar ? &ghostCar->GetObject() : nullptr) ghost->SetActive(on);
}

void MenuController::StartGhost() {
    EndGhost(false);
    eng::Object* recorder = GetWorld().CreateObject("GhostRecorder");
    ghostRecorder = recorder->AddComponent<GhostRecorder>();
    if (eng::Label* gap = ghostGapLabel.Get()) gap->GetObject().SetActive(false);
    EventProperties& e = *eventProperties;
    GhostRun best;
    if (GhostsEnabled() && GhostRun::Load(GhostRun::FileFor(e.eventNo, Prefs::GetInt(e.LevelKey())), best))
        ghostCar = GhostCar::Create(GetWorld(), *TheManager::rig.carObject, std::move(best));
}

void MenuController::MarkGhostCheckpoint() {
    GhostRecorder* recorder = ghostRecorder.Get();
    if (!recorder) return;
    recorder->Mark();
    GhostCar* ghost = ghostCar.Get();
    eng::Label* gap = ghostGapLabel.Get();
    const size_t i = recorder->run.checkpointTimes.size() - 1;
    if (!ghost || !gap || i >= ghost->run.checkpointTimes.size()) return;
    // Green ahead of the best run, red behind it.
    const float d = recorder->clock - ghost->run.checkpointTimes[i];
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f", static_cast<double>(d));
    gap->SetText(text);
    gap->SetColor(d <= 0 ? eng::Color{0.25f, 0.95f, 0.35f, 1} : eng::Color{1, 0.3f, 0.25f, 1});
    gap->GetObject().SetActive(true);
}

void MenuController::EndGhost(bool won) {
    if (GhostRecorder* recorder = ghostRecorder.Get()) {
        if (won && eventProperties) {
            recorder->run.time = recorder->clock;
            EventProperties& e = *eventProperties;
            // The level the run was driven at: the win has not been counted yet.
            GhostRun::SaveIfFaster(GhostRun::FileFor(e.eventNo, Prefs::GetInt(e.LevelKey())), recorder->run);
        }
        GetWorld().Destroy(&recorder->GetObject());
    }
    if (GhostCar* ghost = ghostCar.Get()) GetWorld().Destroy(&ghost->GetObject());
    ghostRecorder = nullptr;
    ghostCar = nullptr;
}

void MenuController::MoveCheckpointCollider() {
    EventProperties& e = *eventProperties;
    const int count = static_cast<int>(checkpoints.size());
    if (count == 0) eng::ThrowMissing("checkpoints of the running course");
    eng::Object& trigger = *checkpointCollider;
    CheckpointRotator& rotator = *cr;
    lastCheckpointPosition = eng::At(checkpoints, currentCheckpointNumber);
    if (eng::Object* panel = rotator.panelObject.Get()) {
        panel->SetActive(true);
        TheManager::ScaleTweener(panel);
    }
    if (currentCheckpointNumber + 2 == count) rotator.SetGateColor(kRed);

    auto moveTo = [&](int n) {
        eng::Object& cp = *eng::At(checkpoints, n);
        trigger.SetPosition(cp.Position());
        trigger.SetRotation(cp.Rotation());
    };

    if (e.eventType == "TimeTrial") {
        int n = currentCheckpointNumber;
        bool won = false;
        if (n == count - 1) {
            TimerObject* timer = timerClass.Get();
            if (!timer || timer->time <= 0) return;  // the failure is already on its way
            if (e.lap <= 0) {
                won = true;
            } else {
                rotator.SetGateColor(kCyan);
                ++currentLap;
                currentLapLabel->SetText(std::to_string(currentLap));
                won = currentLap == e.lap;
                n = 0;
            }
            if (won) {
                MarkGhostCheckpoint();
                EndGhost(true);
                FinishedEvent();
                trigger.SetActive(false);
                return;
            }
        } else {
            ++n;
        }
        MarkGhostCheckpoint();
        currentCheckpointNumber = n;
        moveTo(n);
        completedCheckpointLabel->SetText(std::to_string(n));
    } else if (e.eventType == "Parkour") {
        if (currentCheckpointNumber == count - 1) {
            FinishedEvent();
            trigger.SetActive(false);
            return;
        }
        ++currentCheckpointNumber;
        moveTo(currentCheckpointNumber);
        parkourCompleted->SetText(std::to_string(currentCheckpointNumber));
    } else if (e.eventType == "DriftExtreme") {
        closestDistance = 1000000;
        wrongWay = false;
        Hide(wrongWayParent);
        if (currentCheckpointNumber == count - 1) {
            FinishedScore();
            if (currentDriftPoints >= static_cast<float>(requiredPointsToComplete)) {
                FinishedEvent();
                trigger.SetActive(false);
            } else {
                FinishedGameCoroutine(false);
            }
            return;
        }
        ++currentCheckpointNumber;
        moveTo(currentCheckpointNumber);
        driftCurrentCheckpointLabel->SetText(std::to_string(currentCheckpointNumber));
    }
}

void MenuController::InstantiateNavArrow(eng::Object* lookTarget, eng::Object* carPosition) {
    auto& t = eng::Need(eng::LoadResource<eng::Template>("Misc/NavArrow"), "template \"Misc/NavArrow\"");
    eng::Object* arrow = GetWorld().Instantiate(*t.Root());
    navArrow = arrow;
    NavArrow& nav = eng::Need(arrow->GetComponentInChildren<NavArrow>(true), "NavArrow on \"Misc/NavArrow\"");
    nav.target = lookTarget;
    nav.carTransform = carPosition;
}
