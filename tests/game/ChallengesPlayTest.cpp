// Challenges played with the pointer on the real free-roam scene: every screen a player reaches has
// a way on, and money moves only as the screens say.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ChallengeFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Binding.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/input/SdlInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/TheManager.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/FreeroamMarket.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/WorldBounds.h"

namespace {

class PlayedChallenges : public Challenges {
   protected:
    // The car stands in the marker: the offer comes up, the player taps START and then ACCEPT.
    void Offer(const std::string& marker) {
        mc->eventProperties = &Record(marker);
        mc->challengeFlow->ActivateEventTriggerParent();
    }
    void OfferAndAccept(const std::string& marker) {
        Offer(marker);
        Click(mc->challengeFlow->startEventButton);
        Click(mc->challengeFlow->acceptButton);
    }
    // The run ends the way its clock ends it, and the failure screen settles.
    void FailRun() {
        RunToGo();
        mc->challengeFlow->FailedEvent();
        Seconds(4);
        ASSERT_TRUE(Shown(mc->challengeFlow->eventFailedParent));
    }
    // A key tapped as the desktop player reads it: through the game's bindings, a frame down, then up.
    void Tap(const char* key) {
        if (!keys) {
            keys = std::make_unique<eng::KeyBindings>();
            ASSERT_TRUE(keys->Load(world->dataDirectory + "/Input/Bindings.json"));
        }
        eng::UIBridge<> bridge(Ui());
        for (bool down : {true, false}) {
            eng::Input::SetKey(key, down);
            keys->Update(*world, bridge);
            eng::Input::EndFrame();
            Frames(1);
        }
    }
    std::unique_ptr<eng::KeyBindings> keys;
    bool BackOnTheRoad() {
        return !Shown(mc->challengeFlow->finishedParent) && Shown(mc->gamePlayParent) &&
               eng::Time::TimeScale() == 1.0f && !mc->eventMenu;
    }
};

TEST_F(PlayedChallenges, EveryFailureScreenHasButtonsThroughRetriesLeavesAndACancelledBet) {
    Open();
    store->SetInt("Cash", 100000);
    OfferAndAccept("TimeTrial0");
    FailRun();
    Click(mc->challengeFlow->retryEventButton);
    FailRun();
    // The second failure, after a RETRY, still has both buttons.
    EXPECT_TRUE(Reachable(mc->challengeFlow->retryEventButton));
    Click(mc->challengeFlow->leaveEventbutton);
    Seconds(1);
    EXPECT_TRUE(BackOnTheRoad());

    // A cancelled bet leaves the next offer on its own card, with START in reach.
    Offer("StreetShow0");
    Click(mc->challengeFlow->startEventButton);
    Click(mc->challengeFlow->cancelBetButton);
    Offer("StreetShow0");
    EXPECT_FALSE(Shown(mc->challengeFlow->acceptBetParent));
    Click(mc->challengeFlow->startEventButton);
    Click(mc->challengeFlow->acceptButton);
    FailRun();
    Click(mc->challengeFlow->leaveEventbutton);
    Seconds(1);
    EXPECT_TRUE(BackOnTheRoad());

    // And after a left failure the next one still has its buttons.
    OfferAndAccept("TimeTrial0");
    FailRun();
    EXPECT_TRUE(Reachable(mc->challengeFlow->leaveEventbutton));
    EXPECT_TRUE(Reachable(mc->challengeFlow->retryEventButton));
}

TEST_F(PlayedChallenges, EscapeLeavesAFailedChallenge) {
    Open();
    store->SetInt("Cash", 100000);
    OfferAndAccept("TimeTrial0");
    FailRun();
    Tap("escape");
    Seconds(1);
    EXPECT_TRUE(BackOnTheRoad());
}

TEST_F(PlayedChallenges, ClicksOnAcceptDuringTheStartFadeTakeOneStake) {
    struct Case {
        const char* marker;
        int cashOverStake;
        int clicks;
    };
    for (const Case c : {Case{"TimeTrial0", 0, 2}, Case{"TimeTrial0", 300, 5}, Case{"StreetShow0", 0, 3}}) {
        SCOPED_TRACE(std::string(c.marker) + " clicks " + std::to_string(c.clicks));
        TearDown();
        SetUp();
        Open();
        EventProperties& e = Record(c.marker);
        store->SetInt("Cash", e.loseCash + c.cashOverStake);
        Offer(c.marker);
        Click(mc->challengeFlow->startEventButton);
        Click(mc->challengeFlow->acceptButton);
        // The rest land in the fade, a frame apart, as a double-click does; a call by name too.
        for (int i = 1; i < c.clicks; ++i) {
            const eng::Vec2 at =
                mc->challengeFlow->acceptButton->GetObject().GetComponent<eng::Widget>()->ScreenCenter();
            Ui().PointerDown(at, 1);
            Ui().PointerUp(at, 1);
            mc->challengeFlow->StartEvent();
            Frames(1);
        }
        EXPECT_EQ(Cash(), c.cashOverStake);
        EXPECT_EQ(store->GetInt("TotalLose"), 1);
        RunToGo();
        EXPECT_EQ(Cash(), c.cashOverStake);
    }
}

TEST_F(PlayedChallenges, AStaleBetScreenNeverTakesMoreThanTheBalance) {
    Open();
    EventProperties& e = Record("TimeTrial0");
    store->SetInt("Cash", e.loseCash);
    Offer("TimeTrial0");
    Click(mc->challengeFlow->startEventButton);
    // The balance drops while the bet screen is open (a purchase in the market).
    store->SetInt("Cash", e.loseCash - 1);
    mc->challengeFlow->StartEvent();
    EXPECT_EQ(Cash(), e.loseCash - 1);
    EXPECT_EQ(store->GetInt("TotalLose"), 0);
    EXPECT_FALSE(mc->challengeFlow->acceptButton->isEnabled);
}

TEST_F(PlayedChallenges, ARetryShortOfTheStakeGoesToTheMarketAndBackToTheFailureScreen) {
    Open();
    EventProperties& e = Record("TimeTrial0");
    store->SetInt("Cash", e.loseCash);
    OfferAndAccept("TimeTrial0");
    FailRun();
    ASSERT_EQ(Cash(), 0);
    Click(mc->challengeFlow->retryEventButton);
    ASSERT_TRUE(TheManager::rig.marketParent && TheManager::rig.marketParent->ActiveSelf());
    mc->freeroamMarket->CloseMarket();
    Seconds(1);
    EXPECT_TRUE(Shown(mc->challengeFlow->finishedParent));
    EXPECT_FALSE(Shown(mc->gamePlayParent)) << "the drive stays behind the failure screen";
    EXPECT_EQ(Cash(), 0);
    // With the stake earned meanwhile the retry starts.
    store->SetInt("Cash", e.loseCash);
    Click(mc->challengeFlow->retryEventButton);
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(store->GetInt("TotalLose"), 2);
}

TEST_F(PlayedChallenges, TheFreeCashVideoPaysItsThousandOnce) {
    Open();
    store->SetInt("Cash", 50);
    ASSERT_TRUE(Shown(mc->challengeFlow->rewardedVideoGameplayButtonObject));
    Click(mc->challengeFlow->rewardedVideoGameplayButtonObject);
    Click("/UIRoot/AskRewarded/Card/Watch");
    EXPECT_EQ(Cash(), 1050);
    EXPECT_FALSE(Shown(mc->challengeFlow->askRewardedParent));
    EXPECT_FALSE(Shown(mc->challengeFlow->rewardedVideoGameplayButtonObject));
    EXPECT_TRUE(Shown(mc->challengeFlow->rewardAdSuccessParent));
    // Called again by name, neither video pays a second time.
    mc->challengeFlow->ShowRewardedVideoCash();
    mc->challengeFlow->ShowRewardedVideoDiamond();
    EXPECT_EQ(Cash(), 1050);
    EXPECT_EQ(store->GetInt("Diamond"), 0);
}

TEST_F(PlayedChallenges, PausingHidesTheOfferAndTheMenusMarketClosesBackToIt) {
    Open();
    Offer("TimeTrial0");
    Click("/UIRoot/GamePlay/Controls/CornerButtons/PauseButton");
    EXPECT_FALSE(Shown(mc->challengeFlow->eventTriggerParent));
    Click("/UIRoot/Pause/Frame/PauseMarketButton");
    ASSERT_TRUE(TheManager::rig.marketParent && TheManager::rig.marketParent->ActiveSelf());
    mc->freeroamMarket->CloseMarket();
    EXPECT_TRUE(Shown(mc->pauseParent));
    Click("/UIRoot/Pause/Frame/Exits/ResumeButton");
    EXPECT_TRUE(Shown(mc->challengeFlow->eventTriggerParent)) << "the car is still at the marker";
    Click(mc->challengeFlow->startEventButton);
    EXPECT_TRUE(Shown(mc->challengeFlow->acceptBetParent));
}

TEST_F(PlayedChallenges, TheManualGearboxShiftsWithItsButtonsAndKeys) {
    Open();
    Seconds(1);
    Click("/UIRoot/GamePlay/Controls/CornerButtons/PauseButton");
    Click("/UIRoot/Pause/Frame/General/Aids/Gearbox/ManualButton");
    EXPECT_EQ(store->GetInt("CurrentGearShiftingType"), 1);
    Click("/UIRoot/Pause/Frame/Exits/ResumeButton");
    eng::VehicleController& vc = *mc->vehicleController;
    EXPECT_FALSE(vc.automaticGear);
    const int first = vc.currentGear;
    Click("/UIRoot/GamePlay/Controls/ManualGear/GearUpButton");
    Seconds(1);
    EXPECT_EQ(vc.currentGear, first + 1);

    for (const char* key : {"e", "q", "q"}) {
        Tap(key);
        Seconds(1);
    }
    EXPECT_EQ(vc.currentGear, first);
}

}  // namespace

namespace {

// A player's drift: gas held from "GO!", full lock one way, the handbrake pulled for a moment
// every couple of seconds to throw the tail out, through the game's own on-screen controls.
class DriftDriver : public PlayedChallenges {
   protected:
    // Drives until the result screen comes up or the clock has long run out; true when won.
    bool DriveTheSquare(const std::string& marker, int levelKeyBefore) {
        OfferAndAccept(marker);
        RunToGo();
        EXPECT_TRUE(mc->vehicleController->driftMode) << "the run drives on drift handling";
        EXPECT_FALSE(mc->challengeFlow->finishedParent->ActiveInHierarchy()) << "nothing blew the car up";
        eng::Object& steer = *Obj("/UIRoot/GamePlay/Controls/ArrowsController").FindChild("RightArrowButton");
        eng::Object& lever = *Obj("/UIRoot/GamePlay/Controls/Pedals").FindChild("HandBrakeButton");
        auto centre = [](eng::Object& o) { return o.GetComponent<eng::Widget>()->ScreenCenter(); };
        Ui().PointerDown(centre(steer), 2);
        const float limit = Record(marker).time + 5;
        // As a player does: a pull on the handbrake throws the tail out when the car grips, the
        // wheel comes off the lock when the slide gets too wide, and back on as it straightens.
        eng::VehicleController& vc = *mc->vehicleController;
        constexpr float maxAngle = 30, minSpeed = 50;  // degrees of slide, km/h
        bool steering = true, pulling = false;
        float pulled = 0;
        for (float t = 0; t < limit && !Shown(mc->challengeFlow->finishedParent); t += 0.1f) {
            const bool wantPull = !vc.drifting && vc.speed > minSpeed && pulled <= 0;
            if (wantPull && !pulling) {
                Ui().PointerDown(centre(lever), 3);
                pulling = true;
                pulled = 0.3f;
            } else if (pulling && (pulled -= 0.1f) <= 0) {
                Ui().PointerUp(centre(lever), 3);
                pulling = false;
                pulled = 0.5f;
            } else if (!pulling && pulled > 0) {
                pulled -= 0.1f;
            }
            const bool wantSteer = vc.driftAngle < maxAngle;
            if (wantSteer != steering) {
                if (wantSteer)
                    Ui().PointerDown(centre(steer), 2);
                else
                    Ui().PointerUp(centre(steer), 2);
                steering = wantSteer;
            }
            Seconds(0.1f);
        }
        if (pulling) Ui().PointerUp(centre(lever), 3);
        if (!steering) Ui().PointerDown(centre(steer), 2);
        Ui().PointerUp(centre(steer), 2);
        Seconds(1);
        return store->GetInt(Record(marker).LevelKey()) == levelKeyBefore + 1;
    }
};

TEST_F(DriftDriver, TheClockDriftExtremeIsWonWithTheHandbrakeAtLevelsZeroAndOne) {
    store->SetInt("CurrentControllerType", 0);  // the arrows
    Open();
    store->SetInt("Cash", 100000);
    ASSERT_FALSE(Record("DriftExtreme0").driftCheckpointMode);
    EXPECT_TRUE(DriveTheSquare("DriftExtreme0", 0))
        << "points " << mc->pointsCourses->currentDriftPoints << " of " << mc->pointsCourses->requiredPointsToComplete;
    Seconds(8);
    Click(mc->challengeFlow->eventFinishedContinueButton);
    Seconds(2);
    EXPECT_TRUE(DriveTheSquare("DriftExtreme0", 1))
        << "points " << mc->pointsCourses->currentDriftPoints << " of " << mc->pointsCourses->requiredPointsToComplete;
}

}  // namespace

namespace {

TEST_F(PlayedChallenges, ADriftSquareIsClearOfBarrelsAndKeepsItsHandlingThroughThePauseMenu) {
    Open();
    store->SetInt("Cash", 100000);
    auto barrelsNear = [this](const eng::Vec3& at) {
        int n = 0;
        for (const char* tag : {"tnt", "bigTnt"})
            for (eng::Object* b : world->FindObjectsWithTag(tag)) {
                const eng::Vec3 d = b->Position() - at;
                n += d.x * d.x + d.z * d.z < 25 * 25;
            }
        return n;
    };
    // The world puts no barrel on a course; one that got there all the same (a prop knocked in,
    // a generator's slip) is set aside for the run.
    const eng::Vec3 middle = Marker("DriftExtreme0").Position() + eng::Vec3{0, 0, 62};
    ASSERT_EQ(barrelsNear(middle), 0) << "the world put a barrel in the square";
    world->Instantiate(*eng::LoadResource<eng::Template>("Props/Barrel")->Root(), middle + eng::Vec3{6, 0, 0},
                       eng::Quat::Identity());
    OfferAndAccept("DriftExtreme0");
    RunToGo();
    const eng::Vec3 start = CarPosition();
    EXPECT_EQ(barrelsNear(start + eng::Vec3{0, 0, 40}), 0) << "the square ahead of the start is clear";
    // The pause menu's handling switch leaves the challenge's drift handling alone.
    Click("/UIRoot/GamePlay/Controls/CornerButtons/PauseButton");
    Click("/UIRoot/Pause/Frame/General/Aids/DriftGrip/DriftGripButton");
    EXPECT_TRUE(TheManager::player.driftMode);
    Click("/UIRoot/Pause/Frame/Exits/ResumeButton");
    EXPECT_TRUE(mc->vehicleController->driftMode);
    // Left, the barrel set aside stands again.
    Click(mc->challengeFlow->leaveEventButton);
    Seconds(1);
    EXPECT_EQ(barrelsNear(start + eng::Vec3{0, 0, 40}), 1);
}

}  // namespace

namespace {

TEST_F(PlayedChallenges, AWallCrashReachesTheCarsCondition) {
    Open();
    Seconds(1);
    eng::VehicleController& vc = *mc->vehicleController;
    eng::AudioSource& effects = *mc->drivePause->effectSource;
    effects.OneShots().clear();
    // The car's own crash report (12 m/s lost in a step) is what a wall sends.
    ASSERT_FALSE(vc.onCrash.empty()) << "someone listens to the car's crashes";
    eng::InvokeAll(vc.onCrash, eng::Value(12.0f));
    EXPECT_FALSE(effects.OneShots().empty()) << "the crash plays on the car's condition sounds";
}

}  // namespace

namespace {

TEST_F(PlayedChallenges, TeleportsAreNotDrivenAndAShopsDoorKeepsTheDistance) {
    Open();
    Seconds(1);
    // Carried across the map: the jump is no kilometre.
    mc->UpdateDriveKM();
    const float before = mc->driveKM;
    Gpm();
    world->FindComponent<WorldBounds>()->CarryTo({250, 0, 250});
    mc->UpdateDriveKM();
    EXPECT_LT(mc->driveKM - before, 0.001f);

    // Driven for a few seconds and through the car shop's door, the distance is in the save.
    eng::Object& gas = *Obj("/UIRoot/GamePlay/Controls/Pedals").FindChild("GasButton");
    Ui().PointerDown(gas.GetComponent<eng::Widget>()->ScreenCenter(), 2);
    Seconds(4);
    Ui().PointerUp(gas.GetComponent<eng::Widget>()->ScreenCenter(), 2);
    mc->freeroamMarket->ShopTrigger("CarShop", true);
    const float driven = store->GetFloat("DriveKM");
    Click("/UIRoot/ShopEnter/ShopEnterPivot/EnterButton");
    EXPECT_GT(store->GetFloat("DriveKM"), driven + 0.02f) << "the last seconds' road is kept";
}

}  // namespace

namespace {

TEST_F(PlayedChallenges, TheArrowOverTheCarPointsAtTheNextGateOfEveryCheckpointCourse) {
    Open();
    store->SetInt("Cash", 1000000);
    for (const char* marker : {"TimeTrial0", "Parkour0", "DriftExtreme1"}) {
        SCOPED_TRACE(marker);
        OfferAndAccept(marker);
        RunToGo();
        for (int gate = 0; gate < 2; ++gate) {
            Frames(2);
            eng::Object* arrow = mc->checkpointCourses->navArrow.Get();
            ASSERT_NE(arrow, nullptr);
            const eng::Vec3 to = mc->checkpointCourses->checkpointCollider->Position() - arrow->Position();
            EXPECT_GT(eng::Dot(arrow->Forward(), to * (1.0f / to.Length())), 0.99f) << "gate " << gate;
            PassCheckpoint();
        }
        Click(mc->challengeFlow->leaveEventButton);
        Seconds(1);
        EXPECT_EQ(mc->checkpointCourses->navArrow.Get(), nullptr) << "the arrow goes with the course";
    }
}

}  // namespace

namespace {

TEST_F(PlayedChallenges, AParkourHidesTheResetAndTellsAFallenPlayerToReturn) {
    Open();
    store->SetInt("Cash", 1000000);
    eng::Object& reset = Obj("/UIRoot/GamePlay/Controls/CornerButtons/ResetButton");
    OfferAndAccept("Parkour0");
    RunToGo();
    EXPECT_FALSE(Reachable(&reset)) << "the drive's reset waits out the run";
    eng::Object& car = *TheManager::rig.carObject;
    car.SetPosition(mc->checkpointCourses->lastCheckpointPosition->Position() - eng::Vec3{0, 20, 0});
    Frames(2);
    EXPECT_TRUE(Shown(mc->checkpointCourses->returnParkourAdvisorParent));
    Click(mc->checkpointCourses->returnParkourButton);
    EXPECT_FALSE(Shown(mc->checkpointCourses->returnParkourAdvisorParent));
    Click(mc->challengeFlow->leaveEventButton);
    Seconds(1);
    EXPECT_TRUE(Reachable(&reset));
}

}  // namespace

namespace {

TEST_F(PlayedChallenges, TheTitlePlateGoesAtGo) {
    Open();
    store->SetInt("Cash", 1000000);
    for (const char* marker : {"StreetShow0", "DriftExtreme0"}) {
        SCOPED_TRACE(marker);
        OfferAndAccept(marker);
        Seconds(2.5f);
        EXPECT_TRUE(Shown(mc->challengeFlow->eventLoadingParent)) << "named while it gets ready";
        RunToGo();
        EXPECT_FALSE(Shown(mc->challengeFlow->eventLoadingParent));
        Click(mc->challengeFlow->leaveEventButton);
        Seconds(1);
        EXPECT_FALSE(Shown(mc->challengeFlow->eventLoadingParent));
    }
}

}  // namespace

namespace {

TEST_F(PlayedChallenges, TheCarStandsOnTheStartThroughTheCountdown) {
    Open();
    store->SetInt("Cash", 1000000);
    for (const char* marker : {"TimeTrial0", "Parkour0", "StreetShow0", "DriftExtreme1"}) {
        SCOPED_TRACE(marker);
        const float ground = Marker(marker).Position().y;
        OfferAndAccept(marker);
        Seconds(3);  // the fade, the set-up and "3"
        EXPECT_LT(CarPosition().y - ground, 1.0f) << "put down on the start, not above it";
        Seconds(1);
        EXPECT_LT(mc->vehicleController->speed, 3.0f) << "held still until GO";
        Click(mc->challengeFlow->leaveEventButton);
        Seconds(1);
    }
}

}  // namespace

namespace {

TEST_F(PlayedChallenges, ThePauseMenusChallengeFormLeavesTheChallenge) {
    Open();
    store->SetInt("Cash", 1000000);
    OfferAndAccept("TimeTrial0");
    RunToGo();
    Click("/UIRoot/GamePlay/Controls/CornerButtons/PauseButton");
    // Nothing of the run covers the menu.
    for (const auto& panel : {mc->checkpointCourses->timeTrialDashboardParent, mc->challengeFlow->leaveEventButton,
                              mc->checkpointCourses->extraTimeTrialButton})
        EXPECT_FALSE(Shown(panel)) << panel->Path();
    Click("/UIRoot/Pause/Frame/Exits/ResumeButton");
    EXPECT_TRUE(Shown(mc->checkpointCourses->timeTrialDashboardParent)) << "resuming shows the run again";
    EXPECT_TRUE(Shown(mc->challengeFlow->leaveEventButton));
    Click("/UIRoot/GamePlay/Controls/CornerButtons/PauseButton");
    eng::Object* restart = Obj("/UIRoot/Pause/Frame/Exits").FindChild("RestartButton");
    EXPECT_FALSE(Shown(restart)) << "a challenge has no drive to restart";
    Click("/UIRoot/Pause/Frame/Exits/LeaveChallengeButton");
    Seconds(1);
    EXPECT_TRUE(BackOnTheRoad());
    EXPECT_FALSE(mc->paused);
    Click("/UIRoot/GamePlay/Controls/CornerButtons/PauseButton");
    Frames(40);  // the menu fades in
    EXPECT_TRUE(Reachable(restart)) << "back in the free-roam form";
}

}  // namespace

namespace {

TEST_F(PlayedChallenges, ContinueStandsInTheMiddleOnceTheDoubleIsTaken) {
    Open();
    store->SetInt("Cash", 1000000);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        OfferAndAccept("StreetShow0");
        RunToGo();
        mc->challengeFlow->FinishedEvent();
        Seconds(8);
        eng::Widget& cont = *mc->challengeFlow->eventFinishedContinueButton->GetObject().GetComponent<eng::Widget>();
        EXPECT_GT(cont.ScreenCenter().x, 700.0f) << "beside DOUBLE IT";
        Click("/UIRoot/Finished/DoubleCashButtonParent/DoubleCashButton");
        Frames(1);
        EXPECT_NEAR(cont.ScreenCenter().x, 640.0f, 1.0f);
        Click(mc->challengeFlow->eventFinishedContinueButton);
        Seconds(1);
    }
}

}  // namespace
