// A headless frame of "Freeroam" with traffic on and the player car driving up the street at
// full throttle, put back at its start every 5 s (target: 0.3 ms a frame). The start of the scene from the loader is
// BM_GarageToFreeroam in SceneFlowBench.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/FreeroamDrive.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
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
    TheManager::player.trafficMode = true;
    eng::World world;
    world.SetStore(store.get());
    if (!OpenFreeroamThroughLoader(world, state)) return;
    StreetDrive drive(world);
    for (int i = 0; i < 120; ++i) drive.Frame();
    eng::VehicleController* vc = drive.Car();
    state.counters["carKmhAtStart"] = vc ? vc->speed : -1;
    drive.MarkStart();
    for (auto _ : state) drive.Frame();
    state.counters["carKmh"] = vc ? vc->speed : -1;
    state.counters["errors"] = eng::Log::ErrorCount();
}

}  // namespace

BENCHMARK(BM_FreeroamFrame_TrafficAndDriving)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
