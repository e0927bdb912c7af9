#pragma once
// The real free-roam scene on a memory save whose current car is "090", loaded as the loader
// would, with the car settled on the road. Tests drive the scoring state through the car object
// and the controller's operations.
#include <memory>
#include <string>

#include "GarageFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Label.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/TheManager.h"
#include "game/freeroam/CarCollision.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/DriveCameras.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/FreeroamMarket.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Pickups.h"
#include "game/freeroam/PointsCourses.h"
#include "game/freeroam/Scoring.h"
#include "game/freeroam/SpeedCameras.h"

class DriveFixture : public GarageFixture {
   public:
    static constexpr float kFrame = 1.0f / 60;
    MenuController* mc = nullptr;
    CarCollision* cc = nullptr;
    eng::VehicleController* vc = nullptr;
    eng::Rigidbody* body = nullptr;
    eng::Object* car = nullptr;

    void SetUp() override {
        GarageFixture::SetUp();
        StartDrive();
    }
    void TearDown() override {
        eng::Time::SetTimeScale(1);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        GarageFixture::TearDown();
    }

    void StartDrive() {
        SavedGame("090");
        // Through the garage, as a player comes: it mirrors the current car into the record.
        ASSERT_TRUE(world->LoadSceneNow("MainGarage"));
        world->RunFrames(2, kFrame);
        ASSERT_TRUE(world->LoadSceneNow("Freeroam"));
        world->RunFrames(90, kFrame);
        TakeTheDrive();
        ASSERT_TRUE(cc->grounded);
    }
    // The open world's controller, the car's collision handler and the car itself.
    void TakeTheDrive() {
        mc = world->FindComponent<MenuController>();
        cc = world->FindComponent<CarCollision>();
        ASSERT_NE(mc, nullptr);
        ASSERT_NE(cc, nullptr);
        vc = TheManager::rig.vehicleController.Get();
        car = TheManager::rig.carObject.Get();
        body = car->GetComponent<eng::Rigidbody>();
    }
    // The car held where a test puts it: no physics on it, and the ground watch and the drift
    // report left to the test.
    void HoldCar() {
        body->isKinematic = true;
        cc->SetEnabled(false);
        vc->SetEnabled(false);
    }
    void MoveCar(eng::Vec3 to) {
        car->SetPosition(to);
        world->RunFrames(1, kFrame);
    }
    void Frames(int n) { world->RunFrames(n, kFrame); }
    void Seconds(float s) { world->RunSeconds(s, kFrame); }
    std::string Text(const eng::Ref<eng::Label>& l) const { return l.Get() ? l->text : "(no label)"; }
};
