/*
 * Pins down the sums behind level points and prices, and where the event level and the view
 * distance are read from, without loading a scene. Each test puts values in the save or in
 * TheManager's static state, calls the function and compares the result. Prefs works on the
 * in-memory store handed to the world, so that store must be set before a value is written. The
 * static state outlives a test, which is why it is reset both before and after.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/car/CarPerformance.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"

namespace {

class ProgressionTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetGameStateForTests();
        world.SetStore(store.get());
        TheManager::car.currentCarID = "090";
    }
    void TearDown() override { ResetGameStateForTests(); }

    // Declared before the world so that it is destroyed after it: the world is given only a plain
    // pointer.
    std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
    eng::World world;
};

}  // namespace

TEST_F(ProgressionTest, LevelPointsAreWeightedByTheCarAndRoundHalfToEven) {
    struct Case {
        std::optional<float> multiplier;  // absent: never written
        float attraction;
        float levelPoint;
        int added;
    };
    const Case cases[] = {
        {1.25f, 0, 10, 12},                       // 12.5
        {1.25f, 0, 100, 125}, {0.75f, 0, 10, 8},  // 7.5
        {0.25f, 0, 10, 2},                        // 2.5
        {1, 25, 10, 12},                          // attraction 25 % makes 1.25
        {1, 50, 5, 8},                            // 7.5
        {1, 0, 123.4f, 123},                      // a speed camera's float award
        {2, 0, -3, -6},       {std::nullopt, 0, 100, 0}, {std::nullopt, 50, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.multiplier.value_or(-1) << " " << c.attraction << " " << c.levelPoint);
        // A new store for each row keeps the last row's multiplier or attraction from leaking in.
        // The world must be given it at once, as the assignment destroys the old one.
        store = eng::SettingsStore::OpenMemory();
        world.SetStore(store.get());
        if (c.multiplier) Prefs::SetFloat("090CurrentCarPointMultiplier", *c.multiplier);
        if (c.attraction != 0) Prefs::SetFloat("090CurrentCarAttraction", c.attraction);
        Prefs::SetInt("LevelPoint", 1000);
        TheManager::AddLevelPoints(c.levelPoint);
        // The award is points * multiplier * (1 + attraction / 100), with halves going to the even
        // number: 12.5 adds 12 and 7.5 adds 8. A multiplier never written counts as 0, so even 50
        // percent attraction adds nothing.
        EXPECT_EQ(Prefs::GetInt("LevelPoint"), 1000 + c.added);
    }
}

TEST_F(ProgressionTest, LevelPointsGoToTheCurrentCarsMultiplierAndAccumulate) {
    Prefs::SetFloat("090CurrentCarPointMultiplier", 1);
    Prefs::SetFloat("010CurrentCarPointMultiplier", 3);
    TheManager::AddLevelPoints(10);
    TheManager::car.currentCarID = "010";
    TheManager::AddLevelPoints(10);
    // Points start from 0 when absent: 10 * 1 for the first car, then 10 * 3 for the second.
    EXPECT_EQ(Prefs::GetInt("LevelPoint"), 40);
    EXPECT_FLOAT_EQ(TheManager::currentLevelPointMultiplier(), 3);
    EXPECT_EQ(store->Entries().size(), 3u);  // only the level points were written
}

TEST_F(ProgressionTest, PricesGrowWithTheCarLevel) {
    struct Case {
        int level;
        int base;
        int part;
        int paint;
    };
    // A part costs base * 4 * level squared and paint base * level: at level 3 with base 500, 500
    // * 4 * 9 = 18000 and 1500. Level 0 makes both free.
    const Case cases[] = {
        {0, 500, 0, 0},         {1, 500, 2000, 500},      {3, 500, 18000, 1500},
        {3, 1000, 36000, 3000}, {20, 500, 800000, 10000}, {20, 2500, 4000000, 50000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " base " << c.base);
        TheManager::car.currentCarLevel = c.level;
        EXPECT_EQ(TheManager::partPrice(c.base), c.part);
        EXPECT_EQ(TheManager::paintPrice(c.base), c.paint);
    }
}

TEST_F(ProgressionTest, EventLevelIsTheSavedOne) {
    EXPECT_EQ(TheManager::currentEventLevel(), 0);
    Prefs::SetInt("CurrentEventLevel", 4);
    EXPECT_EQ(TheManager::currentEventLevel(), 4);
}

TEST_F(ProgressionTest, ViewDistanceComesFromTheLiveCarsStockRecord) {
    eng::Object* car = world.CreateObject("090_Car");
    car->AddComponent<StockCarProperties>()->stockCarViewDistance = 5.6f;
    TheManager::rig.carObject = car;
    EXPECT_FLOAT_EQ(CarPerformance::stockCarViewDistance(), 5.6f);

    TheManager::rig.carObject = world.CreateObject("NotACar");
    // A car without the record, like no car at all, must throw and not yield a default distance.
    EXPECT_THROW(CarPerformance::stockCarViewDistance(), eng::MissingError);
    TheManager::rig.carObject.Reset();
    EXPECT_THROW(CarPerformance::stockCarViewDistance(), eng::MissingError);
}
