/*
 * Gives each prop test a memory store, a UI system and helpers to load objects, look them up and
 * run frames. Input, the time scale and the game state are shared by the whole process, so they
 * are put back between tests.
 */
#pragma once
// A bare headless world for the small scene behaviours: objects from JSON text, frames at 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneReader.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UISystem.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"

class PropsFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetGameStateForTests();
        eng::Input::Reset();
        world.SetStore(store.get());
        eng::UISystem::Ensure(world);
    }
    void TearDown() override {
        eng::Time::SetTimeScale(1);
        eng::Input::Reset();
        ResetGameStateForTests();
    }
    void Load(const std::string& json) {
        std::string error;
        auto trees = eng::ReadObjectsFromText(world, json, "test.json", &error);
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_EQ(error, "");
        world.AdoptAll(std::move(trees));
    }
    eng::Object& Obj(const std::string& path) {
        eng::Object* o = world.Find(path);
        // Throwing ends the test here instead of dereferencing null.
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    void Frames(int n) { world.RunFrames(n, 1.0f / 60.0f); }

    std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
    eng::World world;
};
