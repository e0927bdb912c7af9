// Costs that grow with hostile or very large data: they must grow linearly.
//   bench_DataBench --benchmark_filter=.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/data/SceneReader.h"

namespace {

// One object of many properties, in file order (save imports and scripts keep it).
void BM_OrderedObjectOfManyProperties(benchmark::State& state) {
    std::string text = "[{";
    for (int i = 0; i < state.range(0); ++i)
        text += (i ? ",\"p" : "\"p") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}]";
    for (auto _ : state) {
        nlohmann::ordered_json j;
        std::string error;
        benchmark::DoNotOptimize(eng::ParseJson(text, "bench.json", j, &error));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OrderedObjectOfManyProperties)
    ->RangeMultiplier(4)
    ->Range(2500, 40000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A scene of many roots, replaced by an empty one: the unload is what is timed.
void BM_UnloadSceneOfManyRoots(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("carshop-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Scenes");
    {
        std::ofstream many(dir / "Scenes/Many.json");
        many << "[";
        for (int i = 0; i < state.range(0); ++i) many << (i ? ",{\"name\":\"R" : "{\"name\":\"R") << i << "\"}";
        many << "]";
        std::ofstream(dir / "Scenes/Empty.json") << "[]";
    }
    eng::World world;
    world.dataDirectory = dir.string();
    for (auto _ : state) {
        state.PauseTiming();
        world.LoadSceneNow("Many");
        state.ResumeTiming();
        world.LoadSceneNow("Empty");
    }
    fs::remove_all(dir);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UnloadSceneOfManyRoots)
    ->RangeMultiplier(4)
    ->Range(6250, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
