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
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"

using freeroam::Hide;
using freeroam::Show;

CARSHOP_COMPONENT(MenuController) {
    t.Field("parkourDashboardParent", &MenuController::parkourDashboardParent)
        .Field("nextCheckpointParkourButton", &MenuController::nextCheckpointParkourButton)
        .Field("returnParkourButton", &MenuController::returnParkourButton)
        .Field("returnParkourAdvisorParent", &MenuController::returnParkourAdvisorParent)
        .Field("restartCarButton", &MenuController::restartCarButton)
        .Field("parkourTotal", &MenuController::parkourTotal)
        .Field("parkourCompleted", &MenuController::parkourCompleted)
        .Field("nextCheckpointDiamondLabel", &MenuController::nextCheckpointDiamondLabel)
        .Method("StartParkour", &MenuController::StartParkour)
        .Method("NextParkourCheckpoint", &MenuController::NextParkourCheckpoint)
        .Method("ReturnParkour", &MenuController::ReturnParkour)
        .Method("FalledFromParkour", &MenuController::FalledFromParkour)
        .Method("ActivateReturnParkourAdvisor", &MenuController::ActivateReturnParkourAdvisor)
        .Method("DisableReturnParkourAdvisor", &MenuController::DisableReturnParkourAdvisor);
}

void MenuController::StartParkour() { eventCo = StartRoutine(StartParkourCo()); }

eng::Routine MenuController::StartParkourCo() {
    co_await eng::WaitRealSeconds{1};
    CommonChallengeSetUp();
    GamePlayManager& g = *gpm;
    if (!g.allGatesLockedParent.Get()) {
        auto& gates =
            eng::Need(eng::LoadResource<eng::Template>("Misc/AllGatesLocked"), "template \"Misc/AllGatesLocked\"");
        g.allGatesLockedParent = GetWorld().Instantiate(*gates.Root());
    }
    g.allGatesLockedParent->SetActive(true);
    if (eng::Object* details = g.detailAreasParent.Get()) details->SetActive(false);
    GetWorld().GetResources().UnloadUnused();
    Show(parkourDashboardParent);
    parkourCompleted->SetText("0");
    eng::Object& marker = *RecordObject();
    lastCheckpointPosition = &marker;
    freeroam::SetShownIfAny(restartCarButton, false);
    Show(returnParkourButton);

    if (!parkourParent.Get()) parkourParent = InstantiateCourse("Parkours");
    parkourParent->SetPosition({0, 0, 0});
    NoCastShadows(*parkourParent);

    EnsureCheckpointCollider("Events/CheckpointColliderParkour");

    PlaceCarAt(marker);
    TakeCourseCheckpoints(*parkourParent);
    totalCheckpointLabel->SetText(std::to_string(checkpoints.size()));
    completedCheckpointLabel->SetText("0");
    Show(gamePlayParent);
    cr->SetGateColor({0.3f, 0, 1, 0.2f});
    TurnCameraRigTo(marker.Rotation());
    Show(starterWaitParent);
    parkourTotal->SetText(std::to_string(checkpoints.size()));

    ResetCarInputs();
    vehicleController->canControl = false;
    TheManager::rig.dontApplyDownforce = true;
    CountDownChallenge();

    co_await eng::WaitSeconds{3.5};
    Show(nextCheckpointParkourButton);
    nextCheckpointDiamondLabel->SetText(std::to_string(eventBoostDiamond()));
    GiveControl(true);
    co_await eng::WaitSeconds{1};
}

void MenuController::ReturnParkour() {
    if (auto* tween = returnParkourButton->GetComponent<eng::TweenScale>()) tween->Stop();
    resetingCar = true;
    eng::Object& back = *lastCheckpointPosition;
    eng::Object& car = *TheManager::rig.carObject;
    car.SetPosition(back.Position() + eng::Vec3{0, 3, 0});
    car.SetRotation(back.Rotation());
    if (eng::Rigidbody* body = car.GetComponent<eng::Rigidbody>()) {
        body->SetAngularVelocity({0, 0, 0});
        body->SetVelocity({0, 0, 0});
    }
    TurnCameraRigTo(back.Rotation());
    DisableReturnParkourAdvisor();
}

void MenuController::NextParkourCheckpoint() {
    if (Prefs::GetInt(TheManager::player.currentPlayerName + "Diamond") <= 0) {
        OpenMarket();
        return;
    }
    MoveCheckpointCollider();
    ReturnParkour();
    Prefs::AddInt(TheManager::player.currentPlayerName + "Diamond", -1);
    ShowExtraTimeBanner(Localized("MOVED TO THE NEXT CHECKPOINT!"));
}

void MenuController::FalledFromParkour() { TheManager::ScaleTweener(returnParkourButton.Get()); }
void MenuController::ActivateReturnParkourAdvisor() { Show(returnParkourAdvisorParent); }
void MenuController::DisableReturnParkourAdvisor() { Hide(returnParkourAdvisorParent); }
