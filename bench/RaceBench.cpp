// The cost of one headless frame of the lap race with its four cars under way (target 0.2 ms):
// the real "Race" scene, three computer drivers and the player's car (given the gas), after
// the start lights, timed over frames of 1/60 s.
//   BM_RaceFrame_FourCars     the whole frame: physics steps, trackers, drivers, dashboard
//   BM_RaceCircuitSample      one look-ahead sample of the circuit curve
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/store/SettingsStore.h"
#include "game/race/UiManager.h"
#include "game/race/WaypointManager.h"

using namespace eng;

namespace {

struct RaceScene {
    std::unique_ptr<SettingsStore> store = SettingsStore::OpenMemory();
    World world;
    RaceScene() {
        Log::SetEcho(false);
        SeedGlobalRandom(3);
        world.SetStore(store.get());
        if (!world.LoadSceneNow("Race")) throw std::runtime_error("no race scene");
        world.RunSeconds(12);  // past the lights: every car is driving
    }
};

void BM_RaceFrame_FourCars(benchmark::State& state) {
    RaceScene race;
    Input::SetKey("up", true);
    for (auto _ : state) race.world.Step(1 / 60.f);
    Input::Reset();
    auto* m = race.world.FindComponent<UiManager>();
    state.counters["running"] = m && m->running ? 1 : 0;
}
BENCHMARK(BM_RaceFrame_FourCars)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_RaceCircuitSample(benchmark::State& state) {
    RaceScene race;
    auto* circuit = race.world.FindComponent<WaypointManager>();
    float d = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(circuit->GetRoutePoint(d));
        d += 7.3f;
    }
}
BENCHMARK(BM_RaceCircuitSample)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
