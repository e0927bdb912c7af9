// A headless frame of "Freeroam" with traffic on and the player car driving up the street at
// full throttle, put back at its start every 5 s (target: 0.3 ms a frame). The start of the scene from the loader is
// BM_GarageToFreeroam in SceneFlowBench.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SceneFlow.h"

namespace {

void BM_FreeroamFrame_TrafficAndDriving(benchmark::State& state) {
    eng::Log::SetEcho(false);
    auto store = eng::SettingsStore::OpenMemory();
    ResetGameStateForTests();
    TheManager::trafficMode = true;
    eng::World world;
    world.SetStore(store.get());
    // Through the loader, as the game goes: the garage sets up the save and the current car.
    world.LoadSceneNow("MainGarage");
    world.Step(1 / 60.f);
    SceneLoaderManager::Open("Freeroam");
    for (int i = 0; i < 20 && world.ActiveSceneName() != "Freeroam"; ++i) world.Step(1 / 60.f);
    if (world.ActiveSceneName() != "Freeroam") {
        state.SkipWithError("Freeroam did not open");
        return;
    }
    eng::VehicleController* vc = nullptr;
    auto frame = [&] {
        // Full throttle, written before the frame's physics steps read it.
        if (vc) vc->gasInput = 1;
        world.Step(1 / 60.f);
        eng::Input::EndFrame();
    };
    vc = [&]() -> eng::VehicleController* {
        for (auto& r : world.Roots())
            if (auto* v = r->GetComponentInChildren<eng::VehicleController>()) return v;
        return nullptr;
    }();
    for (int i = 0; i < 120; ++i) frame();
    state.counters["carKmhAtStart"] = vc ? vc->speed : -1;
    // Long runs would leave the street: every few seconds the car starts the street again.
    eng::Vec3 start = vc ? vc->GetObject().Position() : eng::Vec3{};
    eng::Quat heading = vc ? vc->GetObject().Rotation() : eng::Quat::Identity();
    int n = 0;
    for (auto _ : state) {
        frame();
        if (vc && ++n % 300 == 0) {
            vc->GetObject().SetPositionAndRotation(start, heading);
        }
    }
    state.counters["carKmh"] = vc ? vc->speed : -1;
    state.counters["errors"] = eng::Log::ErrorCount();
}

}  // namespace

BENCHMARK(BM_FreeroamFrame_TrafficAndDriving)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
