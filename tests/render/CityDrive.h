#pragma once
#include <memory>
#include <string>

#include "RenderHarness.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/flow/SceneFlow.h"

namespace rendertest {

// Free roam in the city as the game opens it (through the garage and the loader, default
// settings), the car standing at its start, at `hour`.
struct CityDrive {
    std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
    eng::World world;
    eng::VehicleController* car = nullptr;

    bool Open(Harness& h, float hour, std::string* why) {
        ResetGameStateForTests();
        world.SetStore(store.get());
        if (!world.LoadSceneNow("MainGarage")) return *why = "the garage did not load", false;
        h.Frame(world, 2);
        SceneLoaderManager::Open("Freeroam");
        for (int i = 0; i < 30 && world.ActiveSceneName() != "Freeroam"; ++i) world.Step(1 / 60.f);
        if (world.ActiveSceneName() != "Freeroam") return *why = "Freeroam did not open", false;
        for (auto& r : world.Roots())
            if ((car = r->GetComponentInChildren<eng::VehicleController>())) break;
        if (!car) return *why = "no player car", false;
        TheManager::player.theGameHour = hour;
        return true;
    }
};

}  // namespace rendertest
