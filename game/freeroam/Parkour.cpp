// Parkour: a gated obstacle course without a clock; the car can be put back on the last
// checkpoint, and a checkpoint can be skipped for a diamond.
#include "engine/core/Errors.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Prefs.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/FreeroamMarket.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"

using freeroam::Hide;
using freeroam::Show;

// Runs the obstacle course from its set-up to the carrying back of a fallen car. StartParkour
// launches a routine that prepares the course, holds the car through the countdown and then hands
// over control. lastCheckpointPosition ties the rest together: the routine sets it to the start
// marker, Update measures a fall against it, and ReturnParkour puts the car back on it.
// NextParkourCheckpoint is the paid way forward and ends in the same carry.
CARSHOP_COMPONENT(CheckpointCourses) {
    t.Field("parkourDashboardParent", &CheckpointCourses::parkourDashboardParent)
        .Field("nextCheckpointParkourButton", &CheckpointCourses::nextCheckpointParkourButton)
        .Field("returnParkourButton", &CheckpointCourses::returnParkourButton)
        .Field("returnParkourAdvisorParent", &CheckpointCourses::returnParkourAdvisorParent)
        .Field("restartCarButton", &CheckpointCourses::restartCarButton)
        .Field("parkourTotal", &CheckpointCourses::parkourTotal)
        .Field("parkourCompleted", &CheckpointCourses::parkourCompleted)
        .Field("nextCheckpointDiamondLabel", &CheckpointCourses::nextCheckpointDiamondLabel)
        .Method("StartParkour", &CheckpointCourses::StartParkour)
        .Method("NextParkourCheckpoint", &CheckpointCourses::NextParkourCheckpoint)
        .Method("ReturnParkour", &CheckpointCourses::ReturnParkour)
        .Method("FalledFromParkour", &CheckpointCourses::FalledFromParkour)
        .Method("ActivateReturnParkourAdvisor", &CheckpointCourses::ActivateReturnParkourAdvisor)
        .Method("DisableReturnParkourAdvisor", &CheckpointCourses::DisableReturnParkourAdvisor);
}

// The handle goes into the controller's eventCo, so code outside this component can reach the
// running challenge.
void CheckpointCourses::StartParkour() { mc->eventCo = StartRoutine(StartParkourCo()); }

eng::Routine CheckpointCourses::StartParkourCo() {
    // Counted in real time, so the wait also passes while the time scale is 0.
    co_await eng::WaitRealSeconds{1};
    mc->challengeFlow->CommonChallengeSetUp();
    GamePlayManager& g = *mc->gpm;
    // The closed gates are made once and kept on the GamePlayManager; a second start only switches
    // them on again.
    if (!g.allGatesLockedParent.Get()) {
        auto& gates =
            eng::Need(eng::LoadResource<eng::Template>("Misc/AllGatesLocked"), "template \"Misc/AllGatesLocked\"");
        g.allGatesLockedParent = GetWorld().Instantiate(*gates.Root());
    }
    g.allGatesLockedParent->SetActive(true);
    if (eng::Object* details = g.detailAreasParent.Get()) details->SetActive(false);
    // Done before the course is instantiated, so that what can be dropped is not held alongside
    // it.
    GetWorld().GetResources().UnloadUnused();
    Show(parkourDashboardParent);
    parkourCompleted->SetText("0");
    eng::Object& marker = *mc->challengeFlow->RecordObject();
    // Until a gate is passed the start marker is the last checkpoint, so an early fall leads back
    // to the start.
    lastCheckpointPosition = &marker;
    freeroam::SetShownIfAny(restartCarButton, false);
    Show(returnParkourButton);

    if (!parkourParent.Get()) parkourParent = mc->challengeFlow->InstantiateCourse("Parkours");
    // At the origin, positions laid out inside the course are also world positions.
    parkourParent->SetPosition({0, 0, 0});
    mc->challengeFlow->NoCastShadows(*parkourParent);

    mc->challengeFlow->EnsureCheckpointCollider("Events/CheckpointColliderParkour");

    mc->challengeFlow->PlaceCarAt(marker);
    // Must come before both totals are written, because they show the size of checkpoints.
    mc->challengeFlow->TakeCourseCheckpoints(*parkourParent);
    totalCheckpointLabel->SetText(std::to_string(checkpoints.size()));
    completedCheckpointLabel->SetText("0");
    Show(mc->gamePlayParent);
    cr->SetGateColor({0.3f, 0, 1, 0.2f});
    mc->challengeFlow->TurnCameraRigTo(marker.Rotation());
    Show(mc->challengeFlow->starterWaitParent);
    parkourTotal->SetText(std::to_string(checkpoints.size()));

    // Inputs are cleared first and control is then withheld, so nothing pressed earlier moves the
    // car during the countdown; GiveControl below ends the hold.
    mc->drivePause->ResetCarInputs();
    mc->vehicleController->canControl = false;
    TheManager::rig.dontApplyDownforce = true;
    mc->challengeFlow->CountDownChallenge();

    // The skip button appears only after this wait, together with control, so no checkpoint can be
    // bought during the countdown.
    co_await eng::WaitSeconds{3.5};
    Show(nextCheckpointParkourButton);
    nextCheckpointDiamondLabel->SetText(std::to_string(mc->challengeFlow->eventBoostDiamond()));
    mc->challengeFlow->GiveControl(true);
    co_await eng::WaitSeconds{1};
}

// Needs lastCheckpointPosition to be set. The car lands 3 units above it, so a checkpoint at
// height 10 puts the car at 13 and it settles onto the track.
void CheckpointCourses::ReturnParkour() {
    if (auto* tween = returnParkourButton->GetComponent<eng::TweenScale>()) tween->Stop();
    mc->resetingCar = true;
    eng::Object& back = *lastCheckpointPosition;
    eng::Object& car = *TheManager::rig.carObject;
    // Taken before the move, since CarPlacedFrom needs the place the car left.
    const eng::Vec3 from = car.Position();
    car.SetPosition(back.Position() + eng::Vec3{0, 3, 0});
    car.SetRotation(back.Rotation());
    // Without this the car would keep the speed and spin of its fall after being put back.
    if (eng::Rigidbody* body = car.GetComponent<eng::Rigidbody>()) {
        body->SetAngularVelocity({0, 0, 0});
        body->SetVelocity({0, 0, 0});
    }
    mc->CarPlacedFrom(from);  // a carry back, not distance driven
    mc->challengeFlow->TurnCameraRigTo(back.Rotation());
    DisableReturnParkourAdvisor();
}

void CheckpointCourses::NextParkourCheckpoint() {
    // With no diamond left the market opens and the course stays as it was; a balance of 1 passes
    // and ends at 0.
    if (Prefs::GetInt(TheManager::player.currentPlayerName + "Diamond") <= 0) {
        mc->freeroamMarket->OpenMarket();
        return;
    }
    // The collider moves on first, because ReturnParkour reads lastCheckpointPosition at the
    // moment it is called.
    MoveCheckpointCollider();
    ReturnParkour();
    Prefs::AddInt(TheManager::player.currentPlayerName + "Diamond", -1);
    mc->challengeFlow->ShowExtraTimeBanner(Localized("MOVED TO THE NEXT CHECKPOINT!"));
}

void CheckpointCourses::Update() {
    if (!parkourParent.Get() || !freeroam::IsShown(returnParkourButton) || !lastCheckpointPosition) return;
    eng::Object* car = TheManager::rig.carObject.Get();
    if (!car) return;
    // Measured from the last checkpoint, not from the ground: if fallenBelow were 5 and the
    // checkpoint stood at 12, the car would count as fallen under 7.
    const bool below = car->Position().y < lastCheckpointPosition->Position().y - fallenBelow;
    // Only the frame in which the car drops below the limit raises the alarm. Once it is back
    // above, fallenOff clears and the next fall is announced again.
    if (below && !fallenOff) {
        FalledFromParkour();
        ActivateReturnParkourAdvisor();
    }
    fallenOff = below;
}

// Only makes the return button pulse; the car stays where it is until ReturnParkour, which stops
// the pulse.
void CheckpointCourses::FalledFromParkour() { TheManager::ScaleTweener(returnParkourButton.Get()); }
void CheckpointCourses::ActivateReturnParkourAdvisor() { Show(returnParkourAdvisorParent); }
void CheckpointCourses::DisableReturnParkourAdvisor() { Hide(returnParkourAdvisorParent); }
