#pragma once
// A headless world for the lap race: scenes from JSON text, frames at the fixed 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneReader.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/store/SettingsStore.h"
#include "game/core/ResetGameState.h"

// A race scene and how far from the centre line a car may stray before it is off the track:
// the ring's road is 7 m either side with 5 m of grass to the barriers; the street's kerbs are
// 8 m out and its walls 9 m, so a car's centre past 7.5 m has its wheels over the kerb.
struct RaceCircuit {
    const char* scene;
    float widest;
};
inline const RaceCircuit kRaceCircuits[] = {{"Race", 8.0f}, {"StreetRace", 7.5f}};
inline std::string RaceCircuitName(const ::testing::TestParamInfo<RaceCircuit>& info) { return info.param.scene; }

class RaceFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        eng::Input::Reset();
        eng::SeedGlobalRandom(7);
        world.SetStore(store.get());
        // Enough for the entry fee: the race starts only for a player who can pay.
        store->SetInt("Cash", 20000);
    }
    void TearDown() override {
        eng::Input::Reset();
        eng::Time::SetTimeScale(1);
    }
    void Load(const std::string& json) {
        std::string error;
        auto trees = eng::ReadObjectsFromText(world, json, "race_test.json", &error);
        ASSERT_EQ(error, "");
        world.AdoptAll(std::move(trees));
    }
    void Frames(int n) { world.RunFrames(n); }
    template <class T>
    T* Get(const std::string& path) {
        eng::Object* o = world.Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Members are destroyed in reverse order, so the world goes before the store it was given by
    // raw pointer.
    eng::LogCapture log;
    std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
    eng::World world;
};

// The race with the game's class-wide state fresh before and after: for tests that build the
// player's car or keep times and money.
class RaceGameFixture : public RaceFixture {
   protected:
    void SetUp() override {
        ResetGameStateForTests();
        RaceFixture::SetUp();
    }
    void TearDown() override {
        RaceFixture::TearDown();
        ResetGameStateForTests();
    }
};
