/*
 * Gives a free-roam test a new world, a memory store and a log capture, clears the global game,
 * input and time state, and offers shortcuts for loading a scene, finding objects and passing
 * time. Settings that start-up reads must be in the store before Open, which loads the scene and
 * runs its first frame. Open, Gpm and Obj throw when their target is absent, so callers can use
 * the returned reference without a null check. Looping tests call TearDown and SetUp by hand to
 * start over.
 */
#pragma once
// A headless world on a memory save that opens the real free-roam scenes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UISystem.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/DriveCameras.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/FreeroamMarket.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Pickups.h"
#include "game/freeroam/PointsCourses.h"
#include "game/freeroam/Scoring.h"
#include "game/freeroam/SpeedCameras.h"

class FreeroamFixture : public ::testing::Test {
   public:
    // Has to outlive the world, which is given only a raw pointer. It is declared first for that
    // reason, and a repeated SetUp replaces it after TearDown has dropped the old world.
    std::unique_ptr<eng::SettingsStore> store;
    std::unique_ptr<eng::World> world;
    eng::LogCapture log;
    // Empty unless UseDataCopy ran; TearDown deletes the directory it names.
    std::filesystem::path dataCopy;

    void SetUp() override {
        ResetGameStateForTests();
        eng::Input::Reset();
        store = eng::SettingsStore::OpenMemory();
        world = std::make_unique<eng::World>();
        world->SetStore(store.get());
        eng::UISystem::Ensure(*world);
    }
    void TearDown() override {
        eng::Time::SetTimeScale(1);
        eng::Input::Reset();
        ResetGameStateForTests();
        world.reset();
        if (!dataCopy.empty()) std::filesystem::remove_all(dataCopy);
    }

    // A save the garage has set up, driving car "090".
    void SavedGame() {
        store->SetInt("GameStatus", 1);
        store->SetString("DistanceUnit", "KM");
        store->SetInt("CurrentGraphicsLevel", 1);
        // Without a current car the Freeroam scene hands over to the garage. The keys of a single
        // car begin with its ID, so they have to change together with this value.
        store->SetString("CurrentCarID", "090");
        store->SetInt("090", 1);
        store->SetString("090CurrentRimID", "010");
        store->SetString("090CurrentTireSizeID", "050");
        store->SetString("090CurrentTireType", "Standard");
        store->SetFloat("CarViewDistanceMultiplier", 1.0f);
        store->SetFloat("AudioVolume", 1.0f);
    }

    // Opens the scene and runs its first frame.
    MenuController& Open(const std::string& scene = "Freeroam") {
        EXPECT_TRUE(world->LoadSceneNow(scene));
        world->RunFrames(1);
        // The true makes the search include inactive objects, so a controller that was switched
        // off is found too.
        auto* mc = world->FindComponent<MenuController>(true);
        if (!mc) throw std::runtime_error("the scene has no MenuController");
        return *mc;
    }
    GamePlayManager& Gpm() {
        auto* g = world->FindComponent<GamePlayManager>();
        if (!g) throw std::runtime_error("the scene has no GamePlayManager");
        return *g;
    }
    eng::Object& Obj(const std::string& path) {
        eng::Object* o = world->Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    void Frames(int n, float dt = 1.0f / 60.0f) { world->RunFrames(n, dt); }
    void Seconds(float s) { world->RunSeconds(s); }

    // A private copy of data/ that a test may change.
    void UseDataCopy() {
        // The process ID keeps test processes that run side by side out of each other's copies.
        dataCopy = std::filesystem::temp_directory_path() / ("freeroam-data-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataCopy);
        std::filesystem::copy(world->dataDirectory, dataCopy, std::filesystem::copy_options::recursive);
        // Redirects this world only, so call it after SetUp and before Open; a scene opened
        // earlier has already read the original data.
        world->dataDirectory = dataCopy.string();
    }
};
