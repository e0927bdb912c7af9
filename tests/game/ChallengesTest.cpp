// Challenges and bets on the real free-roam scene: offers, stakes, runs, results, levels, cameras.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ChallengeFixture.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UISystem.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/freeroam/CarCollision.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/DriveCameras.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/FreeroamMarket.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/Ghost.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Pickups.h"
#include "game/freeroam/PointsCourses.h"
#include "game/freeroam/Scoring.h"
#include "game/freeroam/SpeedCameras.h"
#include "game/freeroam/TimerObject.h"

namespace {

// Plays the free-roam challenges by calling the flow that the car's triggers and the buttons lead
// to, then reads back the store, the panels and the time scale. The usual path opens the scene,
// puts cash in the store, accepts a marker's bet, runs to the go and passes checkpoints or ends
// the event directly. Cash, levels and the win and loss counts live in the store, so the balance
// has to be set before a bet is accepted. A result needs time to play out before it is closed, and
// the next marker is looked up after a further wait. The ghost tests add a folder for saved runs.
TEST_F(Challenges, AStakeEqualToTheBalanceIsAcceptedAndLeavesNothing) {
    Open();
    EventProperties& e = Record("TimeTrial0");
    store->SetInt("Cash", e.loseCash);
    mc->eventProperties = &e;
    mc->challengeFlow->ActivateEventTriggerParent();
    mc->challengeFlow->ActivateAcceptBetParent();
    EXPECT_TRUE(mc->challengeFlow->acceptButton->isEnabled);
    // The game stands still while the bet is on offer, so nothing moves between the offer and the
    // answer.
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
    mc->challengeFlow->StartEvent();
    EXPECT_EQ(Cash(), 0);
    // The loss is counted as soon as the stake is taken, before the run has any result. Three wins
    // in a row end with a count of zero in the level test, so a win takes this entry back.
    EXPECT_EQ(store->GetInt("TotalLose"), 1);
    EXPECT_TRUE(Shown(mc->challengeFlow->leaveEventButton));
}

// One unit below the stake is the nearest balance that must be refused. Together with the test of
// an equal balance it pins the limit: cash equal to the stake passes, one less does not.
TEST_F(Challenges, AShortBalanceDisablesAcceptAndOffersTheVideo) {
    Open();
    EventProperties& e = Record("TimeTrial0");
    store->SetInt("Cash", e.loseCash - 1);
    mc->eventProperties = &e;
    mc->challengeFlow->ActivateEventTriggerParent();
    mc->challengeFlow->ActivateAcceptBetParent();
    EXPECT_FALSE(mc->challengeFlow->acceptButton->isEnabled);
    EXPECT_TRUE(Shown(mc->challengeFlow->rewardedVideoButtonBet));
    EXPECT_EQ(Text(mc->challengeFlow->rewardedVideoBetLabel), "SPECIAL OFFER");
    EXPECT_EQ(Text(mc->challengeFlow->acceptBetTipLabel), "WATCH A VIDEO TO JOIN THE CHALLENGE!");
    // The granted video waives the stake and lets the player in.
    mc->challengeFlow->ZeroLoseVideoGranted();
    EXPECT_TRUE(mc->challengeFlow->acceptButton->isEnabled);
    mc->challengeFlow->StartEvent();
    // The balance is still one below the stake after the start, which shows that the waiver
    // replaced the payment and did not merely enable the button.
    EXPECT_EQ(Cash(), e.loseCash - 1);
    // Backing out of another bet restores play.
    mc->challengeFlow->CancelEvent();
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
}

// Follows one challenge through its levels. Each win stores the next level and swaps the marker
// for that level's template, until no template is left and the marker disappears.
TEST_F(Challenges, TwoWinsRaiseTheLevelAndTheThirdLevelsWinRemovesTheMarker) {
    Open();
    store->SetInt("Cash", 100000);
    // The stored level is win + 1 after each round: 1 and 2 bring markers from those template
    // folders, 3 has none. The cash set above has to cover the rising stakes of all three rounds.
    for (int win = 0; win < 3; ++win) {
        Accept("TimeTrial0");
        RunToGo();
        // Read after the bet was accepted, so the stake is already gone and the difference
        // measured below is the prize alone.
        const int before = Cash();
        // Taken before the event finishes, because the marker that holds this record is replaced
        // once the result is closed.
        const int winCash = mc->eventProperties->winCash;
        mc->challengeFlow->FinishedEvent();
        EXPECT_EQ(Cash(), before + winCash);
        EXPECT_EQ(store->GetInt("TimeTrialLevel0"), win + 1);
        Seconds(8);
        // The marker is exchanged after the result is closed, not at the win itself, so the lookup
        // below has to follow this call and the short wait.
        mc->challengeFlow->FinishedContinue();
        Seconds(1);
        eng::Object* next = TheManager::rig.currentEventParent->FindChild("TimeTrial0");
        if (win < 2) {
            // The marker now comes from the next level's template: a higher stake.
            ASSERT_NE(next, nullptr);
            auto level =
                eng::LoadResource<eng::Template>("Events/EventStarters/" + std::to_string(win + 1) + "/TimeTrial/0");
            // Compares with the template itself instead of a fixed number, so the stakes can be
            // retuned without touching the test.
            EXPECT_EQ(Record("TimeTrial0").loseCash,
                      level->Root()->GetComponentInChildren<EventProperties>(true)->loseCash);
        } else {
            EXPECT_EQ(next, nullptr) << "no level-3 template: the challenge leaves the world";
        }
    }
    EXPECT_EQ(store->GetInt("TotalWin"), 3);
    // Every start counted a loss and every win took it back, so three wins leave zero here.
    EXPECT_EQ(store->GetInt("TotalLose"), 0);
}

// Covers both ways a course can end: point to point, where the last gate wins at once, and laps,
// where the last gate leads back to the first until the laps are used up.
TEST_F(Challenges, PointToPointAndLapTrials) {
    Open();
    store->SetInt("Cash", 100000);
    Accept("TimeTrial0");
    RunToGo();
    // Cut the course to two checkpoints: 0 -> 1 turns the gate red, 1 with time left wins.
    mc->checkpointCourses->checkpoints.resize(2);
    // The first pass moves the index from 0 to 1. That is the last gate of the shortened course,
    // so its colour changes to red as the sign of the finish.
    PassCheckpoint();
    EXPECT_EQ(mc->checkpointCourses->currentCheckpointNumber, 1);
    EXPECT_FLOAT_EQ(mc->checkpointCourses->cr->color.r, 1);
    EXPECT_FLOAT_EQ(mc->checkpointCourses->cr->color.g, 0);
    PassCheckpoint();
    EXPECT_EQ(store->GetInt("TimeTrialLevel0"), 1);
    // The gate is taken out of the world with the win, so the car cannot trigger it again while
    // the result is showing.
    EXPECT_FALSE(mc->checkpointCourses->checkpointCollider->ActiveSelf());
    // The result has to play out before it can be closed, and the second trial can only be
    // accepted once the first one is cleared away.
    Seconds(8);
    mc->challengeFlow->FinishedContinue();
    Seconds(1);

    // Three laps of four checkpoints.
    Accept("TimeTrial1");
    RunToGo();
    EventProperties& e = *mc->eventProperties;
    // Set on the record of the running event, so the test does not depend on the lap count in the
    // template.
    e.lap = 3;
    ASSERT_EQ(mc->checkpointCourses->checkpoints.size(), 4u);
    // Three laps of four gates make twelve passes. The fourth pass of laps 1 and 2 wraps the index
    // from 3 to 0 and shows the number of laps completed; the twelfth pass wins instead, so the
    // wrap is not checked there.
    for (int lap = 1; lap <= 3; ++lap) {
        for (int cp = 0; cp < 4; ++cp) PassCheckpoint();
        if (lap < 3) {
            EXPECT_EQ(Text(mc->checkpointCourses->currentLapLabel), std::to_string(lap));
            EXPECT_EQ(mc->checkpointCourses->currentCheckpointNumber, 0);
            EXPECT_FLOAT_EQ(mc->checkpointCourses->cr->color.g, 1) << "back to cyan";
        }
    }
    EXPECT_EQ(store->GetInt("TimeTrialLevel1"), 1);
}

// The finish and the end of the clock can fall close together. Once the clock has run out the
// failure stands, and a gate passed afterwards must not turn it into a win.
TEST_F(Challenges, TheLastCheckpointAfterTheClockRanOutDoesNothing) {
    Open();
    store->SetInt("Cash", 100000);
    Accept("TimeTrial0");
    RunToGo();
    // Gates are numbered from zero, so a course of four ends at index 3. Setting the index
    // directly spares the test the gates before it.
    const int last = static_cast<int>(mc->checkpointCourses->checkpoints.size()) - 1;
    mc->checkpointCourses->currentCheckpointNumber = last;
    mc->timerClass->time = 0.01f;
    Seconds(0.1f);  // the countdown reaches zero: the failure screen starts
    EXPECT_FALSE(mc->challengeFlow->timerObject->ActiveSelf());
    PassCheckpoint();
    // The level would be 1 if the late pass had counted as a win.
    EXPECT_EQ(store->GetInt("TimeTrialLevel0"), 0);
    Seconds(4);
    EXPECT_TRUE(Shown(mc->challengeFlow->eventFailedParent));
    EXPECT_TRUE(Shown(mc->challengeFlow->finalButtonsParent));
    mc->challengeFlow->LeaveButton();
    Seconds(1);
    EXPECT_FALSE(Shown(mc->challengeFlow->finishedParent));
    // Leaving the failure screen must also give back normal time, or the free roam behind it would
    // stay slowed or frozen.
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
}

// A retry is a new bet and costs the stake again. The balance is set to exactly one stake, so the
// first attempt empties it and the retry cannot be paid.
TEST_F(Challenges, ARetryThePlayerCannotPayOpensTheMarketAndTakesNothing) {
    Open();
    EventProperties& e = Record("TimeTrial0");
    store->SetInt("Cash", e.loseCash);
    Accept("TimeTrial0");
    RunToGo();
    mc->challengeFlow->FailedEvent();
    Seconds(4);
    ASSERT_EQ(Cash(), 0);
    mc->challengeFlow->RetryButton();
    EXPECT_EQ(Cash(), 0) << "the balance never goes below zero";
    // Still the one loss of the first attempt: neither the failure nor the refused retry adds
    // another.
    EXPECT_EQ(store->GetInt("TotalLose"), 1);
    // With the stake in hand the retry starts again and takes it.
    store->SetInt("Cash", e.loseCash + 5);
    mc->challengeFlow->RetryButton();
    // The stake plus 5 less the stake leaves 5, so the retry took it exactly once.
    EXPECT_EQ(Cash(), 5);
}

// Skipping a gate goes the same way as driving through it, so a skip at the last one has to finish
// the event and raise the level.
TEST_F(Challenges, SkippingTheLastParkourCheckpointWinsAndCostsADiamond) {
    Open();
    store->SetInt("Cash", 100000);
    store->SetInt("Diamond", 2);
    Accept("Parkour0");
    RunToGo();
    // The flag is set for as long as the parkour runs. Both ways out, the win here and leaving in
    // the next test, have to clear it, or the car would go on driving the city without downforce.
    EXPECT_TRUE(TheManager::rig.dontApplyDownforce);
    mc->checkpointCourses->currentCheckpointNumber = static_cast<int>(mc->checkpointCourses->checkpoints.size()) - 1;
    mc->checkpointCourses->NextParkourCheckpoint();
    EXPECT_EQ(store->GetInt("ParkourLevel0"), 1);
    // One of the two diamonds pays for the skip.
    EXPECT_EQ(store->GetInt("Diamond"), 1);
    EXPECT_FALSE(TheManager::rig.dontApplyDownforce);
}

// The zone switches gravity off on the car's body itself, and a player who leaves the event never
// drives out of the zone. Leaving therefore has to undo it, or the car would float in free roam.
TEST_F(Challenges, LeavingAParkourInsideZeroGravityRestoresGravity) {
    Open();
    store->SetInt("Cash", 100000);
    Accept("Parkour1");
    RunToGo();
    eng::Rigidbody& body = *TheManager::rig.carObject->GetComponent<eng::Rigidbody>();
    mc->pickups->EnterNoGravityZone();
    EXPECT_FALSE(body.useGravity);
    mc->challengeFlow->LeaveButton();
    Seconds(1);
    EXPECT_TRUE(body.useGravity);
    EXPECT_FALSE(TheManager::rig.dontApplyDownforce);
    // The parkour's own objects must be gone as well, not just the event's panels.
    EXPECT_EQ(mc->checkpointCourses->parkourParent.Get(), nullptr);
}

// Adds up hits against a target of 600 and checks at which hit the level rises. It must rise once,
// at the hit that reaches the target, and not again for later hits.
TEST_F(Challenges, StreetShowTargetsAndASingleSuccess) {
    Open();
    store->SetInt("Cash", 100000);
    struct Case {
        std::vector<int> hits;
        int winsAt;  // index of the hit that wins, -1 none
    };
    // The running totals are 300, 600 for the first case, a win at index 1. The second goes 300,
    // 0, 300, 600 and wins at index 3. The third passes 600 at index 1, and its two further hits
    // must change nothing.
    const Case cases[] = {{{300, 300}, 1}, {{300, -300, 300, 300}, 3}, {{300, 300, 300, 300}, 1}};
    int wins = 0;
    for (const Case& c : cases) {
        Accept("StreetShow0");
        RunToGo();
        // Set again in every round, because each win raises the level and with it the marker the
        // next round starts from.
        mc->pointsCourses->requiredPointsToComplete = 600;
        for (size_t i = 0; i < c.hits.size(); ++i) {
            // The level is compared before and after the single hit, so the check does not depend
            // on the level earlier rounds have reached.
            const int levelBefore = store->GetInt("StreetShowLevel0");
            if (c.hits[i] > 0)
                mc->pointsCourses->StreetShowPointUp(c.hits[i]);
            else
                mc->pointsCourses->StreetShowPointDown(-c.hits[i]);
            const bool won = store->GetInt("StreetShowLevel0") > levelBefore;
            EXPECT_EQ(won, static_cast<int>(i) == c.winsAt) << "hit " << i;
        }
        ++wins;
        // The countdown stopped with the success: waiting out the clock shows no failure.
        Seconds(mc->eventProperties->time + 2);
        EXPECT_FALSE(Shown(mc->challengeFlow->eventFailedParent));
        mc->challengeFlow->FinishedContinue();
        Seconds(1);
    }
    EXPECT_EQ(store->GetInt("TotalWin"), wins);
}

// The watch remembers the shortest distance to the gate so far and reports the wrong way once the
// car is more than 12 m further off than that.
TEST_F(Challenges, TheWrongWayWatchAllowsTwelveMetres) {
    Open();
    store->SetInt("Cash", 100000);
    Accept("DriftExtreme1");
    ASSERT_TRUE(Record("DriftExtreme1").driftCheckpointMode);
    RunToGo();
    ASSERT_TRUE(mc->activateWrongWay);
    eng::Object& car = *TheManager::rig.carObject;
    eng::Object& gate = *mc->checkpointCourses->checkpointCollider;
    // Park the car 50 m short of the gate, then back away along the same line.
    const eng::Vec3 g = gate.Position();
    // The order matters: the first position, 50 m off, becomes the closest distance. The next ones
    // are about 62 m and 62.1 m away, just inside and just outside the allowance.
    for (float away : {0.0f, 12.0f, 12.1f}) {
        car.SetPosition({g.x, g.y + 0.5f, g.z - 50 - away});
        mc->pointsCourses->WrongWayWatch();
        // The limit of 12.05 lies between the two test distances, so rounding in the float values
        // cannot change the expected answer.
        EXPECT_EQ(mc->wrongWay, away > 12.05f) << away << " m away from the closest point";
    }
    // Passing a checkpoint clears it.
    PassCheckpoint();
    EXPECT_FALSE(mc->wrongWay);
    // The remembered distance goes back to a very high value, so the first measurement to the next
    // gate becomes the new closest one. Kept from the old gate, it could report the wrong way at
    // once.
    EXPECT_EQ(mc->closestDistance, 1000000);
}

// At the last gate the points decide, not the gate itself. One point below the requirement is the
// nearest miss, and it has to fail without raising the level.
TEST_F(Challenges, ACheckpointDriftExtremeOnePointShortFails) {
    Open();
    store->SetInt("Cash", 100000);
    Accept("DriftExtreme1");
    RunToGo();
    // The test jumps straight to the last gate, so the wrong-way watch is kept out of the result.
    mc->activateWrongWay = false;
    mc->pointsCourses->currentDriftPoints = static_cast<float>(mc->pointsCourses->requiredPointsToComplete - 1);
    mc->checkpointCourses->currentCheckpointNumber = static_cast<int>(mc->checkpointCourses->checkpoints.size()) - 1;
    PassCheckpoint();
    Seconds(4);
    EXPECT_EQ(store->GetInt("DriftExtremeLevel1"), 0);
    EXPECT_TRUE(Shown(mc->challengeFlow->eventFailedParent));
    mc->challengeFlow->LeaveButton();
    Seconds(1);
    // Drift mode is a setting of the player, not of the event, and would carry over into free roam
    // if leaving did not clear it.
    EXPECT_FALSE(TheManager::player.driftMode);
}

// Sets the measured speed by hand and calls the camera directly, so each limit is met exactly: 30
// km/h for a try to count and the required speed for a capture.
TEST_F(Challenges, SpeedCameraCaptureAndTooSlow) {
    Open();
    store->SetInt("Cash", 0);
    eng::Object& camera = Marker("SpeedCamera0");
    EventProperties& e = *camera.GetComponent<EventProperties>();
    // Known rewards make the cash and the level points below independent of the template.
    e.winCash = 1000;
    e.cupReward = 3;
    eng::VehicleController& vc = *mc->vehicleController;
    mc->eventProperties = &e;
    mc->speedCameras->requiredSpeed = 100;

    // Under 30 km/h a pass is not even a try; from 30 the too-slow panel shows.
    vc.speed = 29.9f;
    mc->speedCameras->SpeedCamera();
    EXPECT_FALSE(Shown(mc->speedCameras->tooSlowParent));
    vc.speed = 30;
    mc->speedCameras->SpeedCamera();
    EXPECT_TRUE(Shown(mc->speedCameras->tooSlowParent));
    EXPECT_EQ(Cash(), 0);

    // In miles: 100 km/h reads 62 required, a measured 99.9 km/h reads 62.
    mc->mileMultiplier = 0.621371f;
    // 100 x 0.621371 is 62.14 and 99.9 x 0.621371 is 62.07, so both labels read 62. The capture is
    // still refused, because the speeds are compared before rounding.
    vc.speed = 99.9f;
    mc->speedCameras->SpeedCamera();
    EXPECT_EQ(Text(mc->speedCameras->tooSlowRequiredSpeedLabel), "62");
    EXPECT_EQ(Text(mc->speedCameras->tooSlowCapturedSpeedLabel), "62");
    mc->mileMultiplier = 1;

    // Exactly the required speed captures: 1000 cash and 1000 / 10 + 3 x 10 level points.
    const int points = store->GetInt("LevelPoint");
    vc.speed = 100;
    mc->speedCameras->SpeedCamera();
    // The balance started at zero, so this also shows that the passes that were too slow paid
    // nothing.
    EXPECT_EQ(Cash(), 1000);
    EXPECT_EQ(store->GetInt("LevelPoint"), points + 130);
    EXPECT_EQ(store->GetInt("SpeedCameraLevel0"), 1);
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Shown(mc->speedCameras->speedCapturedParent));
    // Closing the photo is what starts time again; the capture itself leaves the time scale at
    // zero.
    mc->speedCameras->DisableCapturedSpeed();
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    // The old marker goes and the new one appears over these frames. The camera and its record
    // belong to the old marker, so they must not be used from here on.
    world->RunFrames(2);
    // The captured camera is replaced by its level-1 template.
    eng::Object* next = TheManager::rig.currentEventParent->FindChild("SpeedCamera0");
    ASSERT_NE(next, nullptr);
    EXPECT_GT(next->GetComponent<SpeedCameraKeeper>()->requiredSpeed, 80);
}

// A speed camera's photo shows the car from the front, held while the game stands still; driving on,
// the chase view is behind the car again.
TEST_F(Challenges, TheCapturePhotoShowsTheCarFromTheFront) {
    Open();
    // Gives the chase camera time to settle behind the car, which the first check relies on.
    Frames(30);
    eng::Object& camera = Marker("SpeedCamera0");
    mc->eventProperties = camera.GetComponent<EventProperties>();
    mc->speedCameras->requiredSpeed = 50;
    eng::Object& car = *TheManager::rig.carObject;
    // The sign copies the chase rig's heading, which is the car's.
    mc->speedCameras->speedCameraRot = TheManager::rig.vehicleCamera->GetObject().Rotation();
    mc->vehicleController->speed = 80;
    // Returns two signed lengths. The first is positive when the lens is ahead of the car, the
    // second when it points towards the car. A lens 5 m in front and looking straight back gives 5
    // and 5; the chase view gives a negative first value.
    auto view = [&] {
        eng::Object& lens = TheManager::rig.mainGamePlayCam->GetObject();
        const eng::Vec3 carForward = car.Rotation() * eng::Vec3::Forward();
        const eng::Vec3 toLens = lens.Position() - car.Position();
        const eng::Vec3 lensForward = lens.Rotation() * eng::Vec3::Forward();
        return std::pair{eng::Dot(toLens, carForward), eng::Dot(lensForward, car.Position() - lens.Position())};
    };
    ASSERT_LT(view().first, 0) << "the chase view starts behind the car";
    mc->speedCameras->SpeedCamera();
    ASSERT_TRUE(Shown(mc->speedCameras->speedCapturedParent));
    // Checked on the first frame and again 30 frames later, so a chase camera that takes the view
    // back while the photo is up would be noticed.
    for (int frames : {1, 30}) {
        Frames(frames);
        auto [ahead, facing] = view();
        EXPECT_GT(ahead, 1.0f) << "after " << frames << " frames the lens is not ahead of the car";
        EXPECT_GT(facing, 0) << "the lens does not look at the car";
    }
    mc->speedCameras->DisableCapturedSpeed();
    Frames(5);
    EXPECT_LT(view().first, 0) << "the chase view did not come back behind the car";
}

// 100 km/h is 62.14 mph. The sign rounds up to 63, since a driver who trusted a sign of 62 would
// pass slightly too slowly. The too-slow panel shows 62 for the same requirement.
TEST_F(Challenges, TheCameraSignReadsTheRequiredSpeedRoundedUpInMiles) {
    Open();
    TheManager::player.mileMultiplier = 0.621371f;
    TheManager::player.currentSpeedUnit = "MPH";
    eng::Object& camera = Marker("SpeedCamera0");
    SpeedCameraKeeper& keeper = *camera.GetComponent<SpeedCameraKeeper>();
    keeper.requiredSpeed = 100;
    mc->speedCameras->EventInfo(&camera);
    EXPECT_EQ(Text(mc->speedCameras->fastEventPurposeLabel), "63 MPH");
}

TEST_F(Challenges, ExtraTimeAddsFiveSecondsALevelForADiamond) {
    Open();
    store->SetInt("Cash", 100000);
    store->SetInt("Diamond", 1);
    Accept("TimeTrial2");
    RunToGo();
    // The bonus is five seconds times this level, so 1 gives the 5 seconds expected on the clock
    // and on the label.
    mc->eventLevelNoZero = 1;
    const float before = mc->timerClass->time;
    mc->challengeFlow->ExtraTime();
    EXPECT_FLOAT_EQ(mc->timerClass->time, before + 5);
    EXPECT_EQ(Text(mc->challengeFlow->extraTimeLabel), "EXTRA TIME:  +5 SECONDS!");
    EXPECT_EQ(store->GetInt("Diamond"), 0);
}

// The second call stands for a reward reported twice for the same result; the total must be added
// only once.
TEST_F(Challenges, TheDoublePayoutPaysOncePerResult) {
    Open();
    store->SetInt("Cash", 100000);
    Accept("TimeTrial0");
    RunToGo();
    mc->challengeFlow->FinishedEvent();
    Seconds(8);
    ASSERT_TRUE(Shown(mc->challengeFlow->doubleCashButtonParent));
    const int after = Cash();
    mc->challengeFlow->DoubleCashAD();
    mc->challengeFlow->DoubleCashAD();
    EXPECT_EQ(Cash(), after + mc->challengeFlow->totalReward);
}

}  // namespace

namespace {

// Gives the ghost tests a folder of their own, so saved runs stay apart from the player's and from
// those of other tests. The static path is set after the base scene is up and cleared before that
// goes down.
class Ghosts : public Challenges {
   protected:
    std::filesystem::path folder;
    void SetUp() override {
        Challenges::SetUp();
        // The process id keeps test processes that run side by side out of each other's files. A
        // folder left over under the same id is emptied first.
        folder = std::filesystem::temp_directory_path() / ("carshop-ghosts-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        GhostRun::folderForTests = folder.string();
    }
    void TearDown() override {
        // The path is static and outlives the test, so later tests would otherwise go on using a
        // deleted folder.
        GhostRun::folderForTests.clear();
        std::filesystem::remove_all(folder);
        Challenges::TearDown();
    }
    // Runs time trial 0 through its checkpoints, the finish reached at `finish` seconds after "GO!".
    void Win(float finish) {
        Accept("TimeTrial0");
        RunToGo();
        ASSERT_NE(mc->checkpointCourses->ghostRecorder.Get(), nullptr);
        const size_t count = mc->checkpointCourses->checkpoints.size();
        // Spreads the gate times evenly and leaves out the last gate. With four gates and a finish
        // at 40, the clock reads 10, 20 and 30 at the first three.
        for (size_t i = 0; i + 1 < count; ++i) {
            mc->checkpointCourses->ghostRecorder->clock =
                finish * static_cast<float>(i + 1) / static_cast<float>(count);
            PassCheckpoint();
        }
        // Written just before the last gate, so the saved time is the requested one and not the
        // sum of the frames that ran.
        mc->checkpointCourses->ghostRecorder->clock = finish;
        PassCheckpoint();
        Seconds(8);
        mc->challengeFlow->FinishedContinue();
        Seconds(1);
    }
    float StoredTime() {
        GhostRun run;
        // An expectation and not an assertion, because gtest's fatal assertions cannot be used in
        // a function that returns a value.
        EXPECT_TRUE(GhostRun::Load(GhostRun::FileFor("0", 0), run));
        return run.time;
    }
};

TEST_F(Ghosts, AWinKeepsItsGhostAndOnlyAFasterOneReplacesIt) {
    Open();
    store->SetInt("Cash", 1000000);
    // Each win raises the level; put it back so the same course and level is driven again.
    Win(40);
    store->SetInt("TimeTrialLevel0", 0);
    EXPECT_FLOAT_EQ(StoredTime(), 40);

    Win(45);
    store->SetInt("TimeTrialLevel0", 0);
    EXPECT_FLOAT_EQ(StoredTime(), 40) << "a slower win keeps the old ghost";

    // The next attempt shows the ghost, and the gap at a checkpoint against it.
    Accept("TimeTrial0");
    RunToGo();
    ASSERT_NE(mc->checkpointCourses->ghostCar.Get(), nullptr);
    EXPECT_GT(mc->checkpointCourses->ghostCar->run.poses.size(), 0u);
    // The best run took 40 seconds in even steps, so it passed the first gate at 40 / count.
    // Arriving 1.5 seconds later than that must read +1.50; with four gates that is 11.5 against
    // 10.
    mc->checkpointCourses->ghostRecorder->clock =
        40.0f / static_cast<float>(mc->checkpointCourses->checkpoints.size()) + 1.5f;
    PassCheckpoint();
    EXPECT_EQ(mc->checkpointCourses->ghostGapLabel->text, "+1.50");
    EXPECT_GT(mc->checkpointCourses->ghostGapLabel->color.r, mc->checkpointCourses->ghostGapLabel->color.g)
        << "behind the best run reads red";
    mc->challengeFlow->LeaveButton();
    Seconds(1);
    // The ghost car belongs to the attempt and leaves the world with it.
    EXPECT_EQ(mc->checkpointCourses->ghostCar.Get(), nullptr);

    Win(30);
    EXPECT_FLOAT_EQ(StoredTime(), 30) << "a faster win replaces it";
}

// A failed run is kept too, and among failed runs the one that passed more gates wins. The saved
// file must survive a shorter attempt and be there when the challenge is started again.
TEST_F(Ghosts, ARetryShowsTheEarlierAttemptAndTheFurthestRunIsKept) {
    Open();
    store->SetInt("Cash", 1000000);
    Accept("TimeTrial0");
    RunToGo();
    // Two checkpoints, then the clock runs out.
    Seconds(3);
    PassCheckpoint();
    Seconds(3);
    PassCheckpoint();
    // Ends the attempt by the clock with two gates passed, which is the run the retry should show.
    mc->timerClass->time = 0.01f;
    Seconds(5);
    ASSERT_TRUE(Shown(mc->challengeFlow->eventFailedParent));
    mc->challengeFlow->RetryButton();
    RunToGo();
    GhostCar* ghost = mc->checkpointCourses->ghostCar.Get();
    ASSERT_NE(ghost, nullptr) << "the retry shows the failed attempt";
    EXPECT_EQ(ghost->run.checkpointTimes.size(), 2u);

    // A shorter attempt, left after one checkpoint, does not replace it.
    PassCheckpoint();
    mc->challengeFlow->LeaveButton();
    Seconds(1);
    GhostRun kept;
    ASSERT_TRUE(GhostRun::Load(GhostRun::FileFor("0", 0), kept));
    // Two gate times mean the first attempt is still stored; the shorter one would have left one.
    EXPECT_EQ(kept.checkpointTimes.size(), 2u);
    // Coming back later shows it too.
    Accept("TimeTrial0");
    RunToGo();
    EXPECT_NE(mc->checkpointCourses->ghostCar.Get(), nullptr);
    mc->challengeFlow->LeaveButton();
    Seconds(1);
}

TEST_F(Ghosts, ADamagedGhostIsSkippedWithOneLineAndGhostsCanBeSwitchedOff) {
    Open();
    store->SetInt("Cash", 1000000);
    // The set-up removed the folder, and an output stream does not create missing directories.
    std::filesystem::create_directories(folder);
    { std::ofstream(GhostRun::FileFor("0", 0)) << "{\"format\": \"carshop ghost\", \"version\": 1, \"time\": 3"; }
    Accept("TimeTrial0");
    RunToGo();
    EXPECT_EQ(mc->checkpointCourses->ghostCar.Get(), nullptr);
    // The file breaks off before its closing brace and cannot be read. The attempt must go on
    // without a ghost and report it once, not on every frame.
    EXPECT_EQ(log.Count("ghost skipped"), 1) << "one line for the one attempt";
    mc->challengeFlow->LeaveButton();
    Seconds(1);

    // A winning run comes first, so that there is a ghost to hide when the switch is tested.
    Win(35);
    store->SetInt("TimeTrialLevel0", 0);
    mc->checkpointCourses->GhostButton();
    EXPECT_EQ(store->GetInt("GhostsEnabled"), 0);
    Accept("TimeTrial0");
    RunToGo();
    EXPECT_EQ(mc->checkpointCourses->ghostCar.Get(), nullptr) << "switched off in the pause menu";
    mc->challengeFlow->LeaveButton();
    Seconds(1);
}

}  // namespace

// Being placed at the start lifts the car off its wheels for a moment, which must not be scored as
// a jump in any kind of challenge.
TEST_F(Challenges, TheCarPutDownAtTheStartSetsNoJumpRecord) {
    for (const char* marker : {"TimeTrial0", "Parkour0", "StreetShow0", "DriftExtreme1"}) {
        SCOPED_TRACE(marker);
        // Each marker gets a fresh scene and store, so a record set in one round cannot hide in
        // the next. The framework's own tear-down then closes the last round.
        TearDown();
        SetUp();
        Open();
        store->SetInt("Cash", 100000);
        Accept(marker);
        // The car drops onto the start and settles through the countdown and past the go.
        bool banner = false;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            world->RunFrames(1);
            // Remembers a banner seen on any frame, since it could be gone again by the end of the
            // loop.
            banner = banner || Shown(mc->scoring->bestScoreParent);
        }
        // Shows that the loop really ran past the go; without this a stuck countdown would pass
        // the checks below.
        EXPECT_TRUE(mc->vehicleController->canControl);
        EXPECT_FALSE(banner) << Text(mc->scoring->bestScoreTextLabel) << " " << Text(mc->scoring->bestScoreLabel);
        EXPECT_FALSE(store->HasKey("090BestJump"));
    }
}

// The other tests call the flow directly. This one enters through the car's trigger handlers and
// checks that the tags on the real colliders lead to the same places.
TEST_F(Challenges, TheCarsTriggersReachTheChallenges) {
    Open();
    store->SetInt("Cash", 100000);
    CarCollision& car = *TheManager::rig.carCollision;
    // The collider tagged `tag` under `root`, as the car's trigger volume meets it.
    auto tagged = [](eng::Object& root, const std::string& tag) -> eng::Collider* {
        for (eng::Collider* c : root.GetComponentsInChildren<eng::Collider>(true))
            if (c->GetObject().tag == tag) return c;
        return nullptr;
    };
    eng::Collider* marker = tagged(Marker("TimeTrial0"), "event");
    ASSERT_NE(marker, nullptr);
    car.OnTriggerEnter(marker);
    // Entering the marker is what selects the event, and the panel and the later bet work on this
    // record.
    EXPECT_EQ(mc->eventProperties.Get(), &Record("TimeTrial0"));
    EXPECT_TRUE(Shown(mc->challengeFlow->eventTriggerParent));
    EXPECT_EQ(Text(mc->challengeFlow->eventTitleLabel), "TIME TRIAL");
    car.OnTriggerExit(marker);
    EXPECT_FALSE(Shown(mc->challengeFlow->eventTriggerParent));

    Accept("TimeTrial0");
    RunToGo();
    eng::Collider* gate = tagged(*mc->checkpointCourses->checkpointCollider, "checkpoint");
    ASSERT_NE(gate, nullptr);
    car.OnTriggerEnter(gate);
    EXPECT_EQ(mc->checkpointCourses->currentCheckpointNumber, 1);
}
