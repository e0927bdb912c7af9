// The garage start-up: loading the "MainGarage" scene with every car template built on the
// turntable, on a fresh save and on a save that went through the first-time set-up.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/garage/MainGarageManager.h"

namespace {

// One garage start in a world of its own; the world's teardown is not timed.
void StartGarage(benchmark::State& state, bool freshSave) {
    eng::Log::SetEcho(false);
    auto store = eng::SettingsStore::OpenMemory();
    if (!freshSave) {
        // A save the set-up already wrote, as on every start after the first.
        eng::World setup;
        setup.SetStore(store.get());
        setup.LoadSceneNow("MainGarage");
    }
    int cars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (freshSave) store = eng::SettingsStore::OpenMemory();
        ResetGameStateForTests();
        auto world = std::make_unique<eng::World>();
        world->SetStore(store.get());
        // A new world starts with an empty resource cache: every template is read and built.
        state.ResumeTiming();

        const bool loaded = world->LoadSceneNow("MainGarage");

        state.PauseTiming();
        auto* mg = world->FindComponent<MainGarageManager>();
        if (!loaded || !mg || eng::Log::ErrorCount() != 0) {
            state.SkipWithError("the garage did not start cleanly");
            break;
        }
        cars = int(mg->cars.size());
        world.reset();
        state.ResumeTiming();
    }
    state.counters["cars"] = cars;
}

void BM_GarageStartUpFreshSave(benchmark::State& state) { StartGarage(state, true); }
void BM_GarageStartUpSavedGame(benchmark::State& state) { StartGarage(state, false); }

}  // namespace

BENCHMARK(BM_GarageStartUpFreshSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GarageStartUpSavedGame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
