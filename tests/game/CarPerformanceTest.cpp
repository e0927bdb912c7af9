/*
 * Checks how six saved upgrade levels, added to a car's stock values, become working values,
 * controller settings, showroom bars and wheel stance. The fixture builds a stock template and a
 * live car under the id 900; Save writes the levels to preferences, CarPerformance's static
 * functions turn them into results, and the tests read those from TheManager or the controller.
 * The functions take no car as an argument, so the fixture registers it in TheManager before a
 * test runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/WheelCollider.h"
#include "engine/store/SettingsStore.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarPerformance.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"

namespace {

// Zero means no upgrade, so a case names just the levels it changes. Field order matters: {3, 5,
// 7, 11, 13, 17} is filled by position, engine first and suspension last, and reordering the
// fields would silently change such cases.
struct Levels {
    int engine = 0, turbo = 0, tire = 0, transmission = 0, nitro = 0, suspension = 0;
};

// A stock record of round numbers under "CarPrefabs/900_Car", and a bare live car to tune.
class CarPerformanceTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetGameStateForTests();
        world.SetStore(store.get());

        auto t = std::make_shared<eng::Template>();
        t->root = std::make_unique<eng::Object>("900_Car");
        auto* s = t->root->AddComponent<StockCarProperties>();
        s->carID = "900";
        s->requiredLevel = 4;
        s->stockTorque = 1000;
        s->stockTopSpeed = 150;
        s->stockHandling = 0.5f;
        s->stockGearDelay = 0.5f;
        s->stockOffroadAbility = 1.0f;
        s->carType = "Test";
        s->weight = 1234;
        world.GetResources().Add("CarPrefabs/900_Car", "Template", t);

        eng::Object* car = world.CreateObject("Car");
        controller = car->AddComponent<eng::VehicleController>();
        keeper = car->AddComponent<CarKeeper>();
        keeper->updateEnginePitch = true;
        // One pitch per engine level, 21 in all: 1.5 at level 0, 2.0 at 10 and 2.5 at 20. Level 21
        // would have no entry, which is why a saved level must be brought within 0 to 20.
        for (int i = 0; i <= 20; ++i) keeper->enginePitch.push_back(1.5f + 0.05f * i);
        const char* names[] = {"FL", "FR", "RL", "RR"};
        eng::Ref<eng::VehicleWheel>* slots[] = {&controller->frontLeftWheel, &controller->frontRightWheel,
                                                &controller->rearLeftWheel, &controller->rearRightWheel};
        for (int i = 0; i < 4; ++i) {
            eng::Object* w = world.CreateObject(names[i], car);
            // Odd indices are on the right with positive x, and the first two are in front with
            // positive z: index 2, RL, gets -0.7 and -1.3.
            w->SetLocalPosition({i % 2 ? 0.7f : -0.7f, 0.4f, i < 2 ? 1.3f : -1.3f});
            w->AddComponent<eng::WheelCollider>();
            *slots[i] = w->AddComponent<eng::VehicleWheel>();
        }
        TheManager::rig.vehicleController = controller;
        TheManager::rig.carKeeper = keeper;
        TheManager::car.currentCarID = "900";
    }
    void TearDown() override {
        ResetGameStateForTests();
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }

    // Writes the six levels even when they are 0, so nothing from an earlier case in the same test
    // remains.
    void Save(const Levels& l) {
        Prefs::SetInt("900CurrentEngineLevel", l.engine);
        Prefs::SetInt("900CurrentTurboLevel", l.turbo);
        Prefs::SetInt("900CurrentTireLevel", l.tire);
        Prefs::SetInt("900CurrentTransmissionLevel", l.transmission);
        Prefs::SetInt("900CurrentNitroLevel", l.nitro);
        Prefs::SetInt("900CurrentSuspensionLevel", l.suspension);
    }

    std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
    eng::World world;
    eng::LogCapture log;
    eng::VehicleController* controller = nullptr;
    CarKeeper* keeper = nullptr;
};

}  // namespace

TEST_F(CarPerformanceTest, UpgradeLevelsBecomeTheControllerSettings) {
    struct Case {
        const char* what;
        Levels levels;
        float torque, speed, steer, gearDelay, turbo;
        bool turboOn, nitroOn;
        float tank, extraNos, pitch;
    };
    // Torque gains 90 per engine and 40 per turbo level, then is divided by 1.4; speed gains 3, 2
    // and 1 per engine, turbo and transmission level, then is divided by 1.2. Everything at 10
    // gives 2300/1.4 and 210/1.2. Steering is held at 1: with tire, transmission and suspension at
    // 20 the sum would be about 1.45. The nitro tank grows from 100 to 200 at level 8 and to 300
    // at level 15.
    const Case cases[] = {
        {"stock", {}, 1000 / 1.4f, 125, 0.5f, 0.5f, 0, false, false, 100, 0, 1.5f},
        {"engine 20", {.engine = 20}, 2800 / 1.4f, 210 / 1.2f, 0.5f, 0.5f, 0, false, false, 100, 0, 2.5f},
        {"turbo 20", {.turbo = 20}, 1800 / 1.4f, 190 / 1.2f, 0.5f, 0.5f, 20 / 14.0f, true, false, 100, 0, 1.5f},
        // A transmission this quick takes the delay below zero, and it is passed on as it is.
        {"transmission 20",
         {.transmission = 20},
         1000 / 1.4f,
         170 / 1.2f,
         0.5f + 20 / 60.0f,
         0.5f - 20 / 30.0f,
         0,
         false,
         false,
         100,
         0,
         1.5f},
        {"handling past 1",
         {.tire = 20, .transmission = 20, .suspension = 20},
         1000 / 1.4f,
         170 / 1.2f,
         1,
         0.5f - 20 / 30.0f,
         0,
         false,
         false,
         100,
         0,
         1.5f},
        {"nitro 7", {.nitro = 7}, 1000 / 1.4f, 125, 0.5f, 0.5f, 0, false, true, 100, 7 / 40.0f, 1.5f},
        {"nitro 8", {.nitro = 8}, 1000 / 1.4f, 125, 0.5f, 0.5f, 0, false, true, 200, 8 / 40.0f, 1.5f},
        {"nitro 14", {.nitro = 14}, 1000 / 1.4f, 125, 0.5f, 0.5f, 0, false, true, 200, 14 / 40.0f, 1.5f},
        {"nitro 15", {.nitro = 15}, 1000 / 1.4f, 125, 0.5f, 0.5f, 0, false, true, 300, 15 / 40.0f, 1.5f},
        {"everything 10",
         {10, 10, 10, 10, 10, 10},
         (1000 + 900 + 400) / 1.4f,
         (150 + 30 + 20 + 10) / 1.2f,
         0.5f + 10 / 70.0f + 10 / 60.0f + 10 / 60.0f,
         0.5f - 10 / 30.0f,
         10 / 14.0f,
         true,
         true,
         200,
         0.25f,
         2.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Volume and drive start at values other than the expected 1.0 and AWD, so the checks fail
        // unless SetCarPerformance writes them.
        controller->maxEngineSoundVolume = 0.2f;
        controller->wheelDrive = eng::WheelDrive::FWD;
        Save(k.levels);
        CarPerformance::SetCarPerformance();
        EXPECT_FLOAT_EQ(controller->engineTorque, k.torque);
        EXPECT_FLOAT_EQ(controller->maxSpeed, k.speed);
        EXPECT_FLOAT_EQ(controller->steerHelperStrength, k.steer);
        EXPECT_FLOAT_EQ(controller->gearShiftingDelay, k.gearDelay);
        EXPECT_FLOAT_EQ(controller->turboMultiplier, k.turbo);
        EXPECT_EQ(controller->useTurbo, k.turboOn);
        EXPECT_EQ(controller->useNOS, k.nitroOn);
        EXPECT_EQ(TheManager::performance.maxNosTank, k.tank);
        EXPECT_FLOAT_EQ(TheManager::performance.extraNosToSet, k.extraNos);
        EXPECT_FLOAT_EQ(controller->maxEngineSoundPitch, k.pitch);
        EXPECT_EQ(controller->brakeTorque, 6000.0f);
        EXPECT_EQ(controller->maxEngineSoundVolume, 1.0f);
        EXPECT_EQ(controller->wheelDrive, eng::WheelDrive::AWD);
    }
    EXPECT_EQ(TheManager::car.carType, "Test");
    EXPECT_EQ(TheManager::car.weight, 1234.0f);
}

TEST_F(CarPerformanceTest, AFixedPitchCarKeepsItsOwnEngineSound) {
    keeper->updateEnginePitch = false;
    controller->maxEngineSoundPitch = 1.9f;
    // Level 12 would pick 2.1 from the pitch table; with updateEnginePitch off, the controller's
    // 1.9 must stay.
    Save({.engine = 12});
    CarPerformance::SetCarPerformance();
    EXPECT_EQ(controller->maxEngineSoundPitch, 1.9f);
}

// Results are compared exactly, so the sums here must keep the order and grouping of the float
// operations; a formula that is equal on paper may differ in the last bit. These values are not
// yet divided by 1.4 or 1.2: torque is 1000 + 270 + 200 = 1470 and speed 150 + 9 + 10 + 11 = 180.
TEST_F(CarPerformanceTest, WorkingValuesFollowTheTableInSinglePrecision) {
    Save({3, 5, 7, 11, 13, 17});
    // Stock values come first, since the levels are added on top of them.
    CarPerformance::GetStockPerformanceValues();
    CarPerformance::GetPerformanceValues();
    // Each sum in float, in the order of the table.
    float torque = 1000.0f;
    torque += 3.0f * 90.0f;
    torque += 5.0f * 40.0f;
    float speed = 150.0f;
    speed += 3.0f * 3.0f;
    speed += 5.0f * 2.0f;
    speed += 11.0f;
    float steer = 0.5f;
    steer += 17.0f / 70.0f + 7.0f / 60.0f + 11.0f / 60.0f;
    float offroad = 1.0f;
    offroad += 7.0f / 15.0f + 17.0f / 25.0f + 11.0f / 20.0f;
    EXPECT_EQ(TheManager::performance.engineTorqueToSet, torque);
    EXPECT_EQ(TheManager::performance.maxSpeedToSet, speed);
    EXPECT_EQ(TheManager::performance.steerHelperToSet, steer);
    EXPECT_EQ(TheManager::performance.gearDelayToSet, 0.5f + 11.0f / -30.0f);
    EXPECT_EQ(TheManager::performance.currentOffroadAbility, offroad);
    EXPECT_EQ(TheManager::performance.transmissionBarMultiplier, 11.0f * 0.01f);
    EXPECT_EQ(TheManager::performance.turboToSet, 5.0f / 14.0f);
    EXPECT_EQ(TheManager::performance.extraNosToSet, 13.0f / 40.0f);
}

// The torque bar follows speed and nitro: in the second case speed is 40 above stock, 40/400 is
// 0.1, and nitro adds 0.2. Transmission adds 0.01 per level to the handling bar after the division
// by 1.5. Tires and suspension at 20 give a handling sum of about 1.12, which is not cut to 1 as
// the controller's steering is.
TEST_F(CarPerformanceTest, ShowroomBarsComeFromSpeedNitroHandlingAndOffroad) {
    struct Case {
        Levels levels;
        float torque, handling, offroad;
    };
    for (const Case& k : {Case{{}, 0, 0.5f / 1.5f, 0.2f / 6.0f},
                          Case{{.engine = 10, .transmission = 10, .nitro = 10},
                               40 / 400.0f + 0.2f,
                               (0.5f + 10 / 60.0f) / 1.5f + 0.1f,
                               (0.2f + 0.5f) / 6.0f},
                          Case{{.tire = 20, .suspension = 20},
                               0,
                               (0.5f + 20 / 70.0f + 20 / 60.0f) / 1.5f,
                               (0.2f + 20 / 15.0f + 20 / 25.0f) / 6.0f}}) {
        Save(k.levels);
        CarPerformance::GetNormalizedPerformanceValues(true);
        EXPECT_NEAR(TheManager::performance.normalizedTorque, k.torque, 1e-6f);
        EXPECT_NEAR(TheManager::performance.normalizedHandling, k.handling, 1e-6f);
        EXPECT_NEAR(TheManager::performance.normalizedOffroad, k.offroad, 1e-6f);
    }
}

TEST_F(CarPerformanceTest, StancePushesTheWheelsOutByCamberTheRearTwiceAsFar) {
    // The rear wheels are built at 0.7, yet camber 0 must put them at 0.72: positions come from
    // these stored stock values, not from where the wheels are, so repeated calls do not add up.
    // Camber 8 moves the front by 8/400 = 0.02 and the rear by 8/200 = 0.04, outwards on both
    // sides.
    TheManager::performance.stockFrontPositionX = 0.7f;
    TheManager::performance.stockRearPositionX = 0.72f;
    struct Case {
        float camber, height;
        float x[4];
    };
    for (const Case& k : {Case{0, 0.2f, {-0.7f, 0.7f, -0.72f, 0.72f}},
                          Case{8, 0.15f, {-0.7f - 0.02f, 0.7f + 0.02f, -0.72f - 0.04f, 0.72f + 0.04f}}}) {
        CarPerformance::SetSuspension(k.camber, k.height);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            eng::WheelCollider& w = *controller->Wheel(i)->Collider();
            EXPECT_FLOAT_EQ(w.GetObject().LocalPosition().x, k.x[i]);
            EXPECT_EQ(w.GetObject().LocalPosition().y, 0.4f) << "height and length stay";
            EXPECT_EQ(w.GetObject().LocalPosition().z, i < 2 ? 1.3f : -1.3f);
            EXPECT_EQ(w.camber, k.camber);
            EXPECT_EQ(w.suspensionDistance, k.height);
        }
    }
}

TEST_F(CarPerformanceTest, NitroRefillAndRepairReachTheController) {
    Save({.nitro = 15});
    // Nitro level 15 gives a tank of 300, and the refill below fills up to that, so this call has
    // to come first.
    CarPerformance::SetCarPerformance();
    controller->NoS = 12;
    CarPerformance::RefillNOSTank();
    EXPECT_EQ(controller->NoS, 300.0f);
    controller->repairNow = false;
    CarPerformance::RepairCarBody();
    EXPECT_TRUE(controller->repairNow);
}

TEST_F(CarPerformanceTest, TheConfigurationIsMirroredFromTheSave) {
    Prefs::SetString("CurrentCarID", "900");
    Prefs::SetString("900CurrentRimID", "060");
    Prefs::SetString("900CurrentTireSizeID", "020");
    Prefs::SetString("900CurrentTireType", "Standard");
    Prefs::SetString("900CurrentVinylName", "003");
    Prefs::SetString("900CurrentVinylType", "Camo");
    // A wrong id, to show that passing true reads CurrentCarID again.
    TheManager::car.currentCarID = "something else";
    CarPerformance::GetCurrentCarValues(true);
    EXPECT_EQ(TheManager::car.currentCarID, "900");
    // The level comes from requiredLevel in the stock template, not from a preference.
    EXPECT_EQ(TheManager::car.currentCarLevel, 4);
    EXPECT_EQ(TheManager::car.currentRimID, "060");
    EXPECT_EQ(TheManager::car.currentTireSizeID, "020");
    EXPECT_EQ(TheManager::car.currentTireType, "Standard");
    EXPECT_EQ(TheManager::car.currentVinylID, "003");
    EXPECT_EQ(TheManager::car.currentVinylType, "Camo");

    // Without re-reading, the garage's own choice of car stands.
    TheManager::car.currentCarID = "900";
    Prefs::SetString("CurrentCarID", "090");
    CarPerformance::GetCurrentCarValues(false);
    EXPECT_EQ(TheManager::car.currentCarID, "900");
}

TEST_F(CarPerformanceTest, ASavedLevelOutsideTheRangeIsClampedAndTheCarIsBuilt) {
    struct Case {
        int saved;
        int used;
    } cases[] = {{25, 20}, {-3, 0}, {1000000, 20}, {20, 20}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        log.Clear();
        Save({.engine = c.saved, .nitro = c.saved});
        CarPerformance::SetCarPerformance();
        EXPECT_EQ(TheManager::car.currentEngineLevel, c.used);
        EXPECT_EQ(TheManager::car.currentNitroLevel, c.used);
        EXPECT_FLOAT_EQ(controller->maxEngineSoundPitch, 1.5f + 0.05f * c.used);
        // Engine and nitro are both saved out of range, which gives one message each, so 2. The
        // message does not count as an error: the check below and TearDown still want the error
        // list empty.
        EXPECT_EQ(log.Count("outside 0 to 20"), c.saved == c.used ? 0 : 2);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
}
