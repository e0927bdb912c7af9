// A headless frame of "Freeroam" with traffic on and the player car driving up the street at
// full throttle, put back at its start every 5 s (target: 0.3 ms a frame). The start of the scene from the loader is
// BM_GarageToFreeroam in SceneFlowBench.
//   BM_FreeroamFrame_TrafficCars/N   the same frame with the traffic density set for N cars
//                                    (the scene's 28 times N / 28), once the ring has filled;
//                                    target: 240 cars under 1 ms, growing with the count
//   BM_FreeroamFrame_TrafficCarsEveryPair/N   the same with car following searching every car,
//                                    as it did before the index (the same cars, the same drive)
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/FreeroamDrive.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/traffic/TrafficManager.h"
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

void RunTrafficCars(benchmark::State& state, bool everyPair) {
    eng::Log::SetEcho(false);
    auto store = eng::SettingsStore::OpenMemory();
    ResetGameStateForTests();
    TheManager::player.trafficMode = true;
    eng::World world;
    world.SetStore(store.get());
    if (!OpenFreeroamThroughLoader(world, state)) return;
    auto* traffic = world.FindComponent<eng::TrafficManager>();
    if (!traffic) {
        state.SkipWithError("no traffic manager in Freeroam");
        return;
    }
    const int wanted = static_cast<int>(state.range(0));
    traffic->density = static_cast<float>(wanted) / static_cast<float>(traffic->maxCars);
    traffic->followEveryCar = everyPair;
    StreetDrive drive(world);
    // Until the ring has filled (at most 20 s).
    for (int i = 0; i < 1200 && (i < 120 || traffic->CarCount() < wanted * 0.95); ++i) drive.Frame();
    drive.MarkStart();
    double cars = 0;
    for (auto _ : state) {
        drive.Frame();
        cars += traffic->CarCount();
    }
    state.counters["cars"] = cars / static_cast<double>(state.iterations());
    state.counters["errors"] = eng::Log::ErrorCount();
}

void BM_FreeroamFrame_TrafficCars(benchmark::State& state) { RunTrafficCars(state, false); }
void BM_FreeroamFrame_TrafficCarsEveryPair(benchmark::State& state) { RunTrafficCars(state, true); }

}  // namespace

BENCHMARK(BM_FreeroamFrame_TrafficAndDriving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeroamFrame_TrafficCars)->Unit(benchmark::kMicrosecond)->Arg(30)->Arg(60)->Arg(120)->Arg(240);
BENCHMARK(BM_FreeroamFrame_TrafficCarsEveryPair)->Unit(benchmark::kMicrosecond)->Arg(30)->Arg(60)->Arg(120)->Arg(240);

BENCHMARK_MAIN();
