#include <cmath>
#include <stdexcept>
#include <string>

#include "RaceFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/race/CarEngine.h"
#include "game/race/RaceGarageCar.h"
#include "game/race/UiManager.h"

using namespace eng;

namespace {

class RaceGarageCarTest : public RaceGameFixture {
   protected:
    void SavedCar(const std::string& id, int engineLevel = 0) {
        store->SetString("CurrentCarID", id);
        store->SetInt(id, 1);
        store->SetString(id + "CurrentRimID", "010");
        store->SetString(id + "CurrentTireSizeID", "050");
        store->SetString(id + "CurrentTireType", "Standard");
        store->SetInt(id + "CurrentEngineLevel", engineLevel);
    }
    UiManager& Open() {
        EXPECT_TRUE(world.LoadSceneNow("Race"));
        Frames(1);
        return *world.FindComponent<UiManager>();
    }
    // A part of the player's car, shown or not (a search by path finds shown ones only).
    Object& Part(const std::string& path) {
        Object* o = world.Find("/Cars/Car3")->FindChild(path);
        if (!o) throw std::runtime_error("no part " + path);
        return *o;
    }
    float PeakTorque() {
        float peak = 0;
        for (Vec2 k : Get<CarEngine>("/Cars/Car3")->_engineTorqueCurve) peak = std::max(peak, k.y);
        return peak;
    }
};

TEST_F(RaceGarageCarTest, ThePlayerDrivesTheGarageCarWithItsWheelsOnTheRaceChassis) {
    SavedCar("090");
    UiManager& race = Open();
    auto* garage = Get<RaceGarageCar>("/Cars/Car3");
    ASSERT_NE(garage, nullptr);
    ASSERT_TRUE(garage->built);
    Object* car = world.Find("/Cars/Car3");
    Object* model = TheManager::rig.carPartsSimple.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Parent(), car) << "the garage car rides on the race chassis";
    EXPECT_EQ(race.car[0].Get(), car->GetComponent<CarEngine>()) << "the player's place in the race is that car";
    EXPECT_FALSE(Part("Body").ActiveInHierarchy()) << "the stand-in body is gone";
    EXPECT_FALSE(Part("WheelModels/FR/Tyre").ActiveInHierarchy());
    // Its rims (the saved ones) turn with the chassis's wheels, front left first.
    const char* order[] = {"FL", "FR", "RL", "RR"};
    for (int k = 0; k < 4; ++k) {
        Object* rim = TheManager::rig.rims[k].Get();
        ASSERT_NE(rim, nullptr);
        EXPECT_TRUE(rim->IsChildOf(world.Find(std::string("/Cars/Car3/WheelModels/") + order[k]))) << order[k];
        EXPECT_NE(rim->name.find("010"), std::string::npos) << rim->name;
        // The collider sits under the wheel, in x and z.
        Vec3 wheel = car->InverseTransformPoint(garage->wheels[k]->GetObject().Position());
        Vec3 at = car->InverseTransformPoint(rim->Position());
        EXPECT_NEAR(wheel.x, at.x, 0.3f) << order[k];
        EXPECT_NEAR(wheel.z, at.z, 0.05f) << order[k];
    }
    // The in-car view is from behind this car's own steering wheel, which turns with the steering.
    Object* wheel = model->FindChild("Parts/Body/SteeringWheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(Get<CarEngine>("/Cars/Car3")->_steeringWheel.Get(), wheel);
    const Vec3 eye = car->InverseTransformPoint(Part("Cockpit/DriverEye").Position());
    const Vec3 hands = car->InverseTransformPoint(wheel->Position());
    EXPECT_NEAR(eye.x, hands.x, 0.01f);
    EXPECT_GT(eye.y, hands.y + 0.2f);
    EXPECT_LT(eye.z, hands.z - 0.4f);
    EXPECT_FALSE(Part("Cockpit/SteeringWheel").ActiveInHierarchy()) << "the stand-in's cockpit is gone";
    // Away at the green, and upright at full lock: the race's roll bars hold for this car too.
    Input::SetKey("up", true);
    const Vec3 grid = car->Position();
    while (!race.running && world.Clock().time < 40) Frames(10);
    Frames(60 * 5);
    Input::SetKey("right", true);
    Frames(60 * 2);
    EXPECT_GT(Distance(car->Position(), grid), 30.0f) << "at " << world.Clock().time;
    EXPECT_GT(car->Up().y, 0.7f) << "rolled at full lock";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(RaceGarageCarTest, UpgradesSetThePullAndANoCarSaveKeepsTheStandIn) {
    SavedCar("090");
    Open();
    const float stock = PeakTorque();
    EXPECT_NEAR(stock, 300 * RaceGarageCar::TorqueScale(1500, 1500), 1) << "the starter car pulls as the stand-in";

    SavedCar("090", 10);
    Open();
    EXPECT_GT(PeakTorque(), stock * 1.2f) << "ten engine levels pull harder";

    store->SetString("CurrentCarID", "");
    Open();
    EXPECT_FALSE(Get<RaceGarageCar>("/Cars/Car3")->built);
    EXPECT_TRUE(Part("Body").ActiveInHierarchy());
    EXPECT_NEAR(PeakTorque(), 300, 1);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST(RaceGarageCarTuning, TorqueAndGripFollowTheGarageWithinTheChassisLimits) {
    struct Case {
        float torque;
        int tires;
        float scale, grip;
    } cases[] = {
        {1500, 0, 1.0f, 1.0f}, {2400, 5, 1.2649f, 1.05f}, {4200, 20, 1.6f, 1.2f},
        {600, 40, 0.8f, 1.2f}, {0, -3, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(RaceGarageCar::TorqueScale(c.torque, 1500), c.scale, 1e-3f) << c.torque;
        EXPECT_NEAR(RaceGarageCar::Grip(c.tires), c.grip, 1e-4f) << c.tires;
    }
}

}  // namespace
