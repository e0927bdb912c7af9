// Each scene change of the drive round trip, headless: the leaving frame, the loader scene and
// the target scene's start-up, until the target has run its first frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SceneFlow.h"

namespace {

// Steps frames until `scene` is open and has had a frame; false when it never comes.
bool TravelTo(eng::World& world, const std::string& scene) {
    SceneLoaderManager::Open(scene);
    for (int i = 0; i < 20; ++i) {
        world.Step(1 / 60.f);
        if (world.ActiveSceneName() == scene) {
            world.Step(1 / 60.f);
            return true;
        }
    }
    return false;
}

void RoundTrip(benchmark::State& state, bool toFreeroam) {
    eng::Log::SetEcho(false);
    auto store = eng::SettingsStore::OpenMemory();
    ResetGameStateForTests();
    eng::World world;
    world.SetStore(store.get());
    world.LoadSceneNow("MainGarage");
    world.Step(1 / 60.f);
    for (auto _ : state) {
        if (!toFreeroam) {
            state.PauseTiming();
            TravelTo(world, "Freeroam");
            state.ResumeTiming();
        }
        bool ok = TravelTo(world, toFreeroam ? "Freeroam" : "MainGarage");
        state.PauseTiming();
        if (toFreeroam) TravelTo(world, "MainGarage");
        if (!ok || eng::Log::ErrorCount() != 0) {
            state.SkipWithError("the scene change did not arrive cleanly");
            break;
        }
        state.ResumeTiming();
    }
}

void BM_GarageToFreeroam(benchmark::State& state) { RoundTrip(state, true); }
void BM_FreeroamToGarage(benchmark::State& state) { RoundTrip(state, false); }

}  // namespace

BENCHMARK(BM_GarageToFreeroam)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeroamToGarage)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
