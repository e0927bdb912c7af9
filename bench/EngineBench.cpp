// A headless frame and a scene load of 1,000 objects, each with a component that runs every frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

using namespace eng;

namespace {

// At the default speed a frame of 1/60 s turns the object by 0.75. The scene text sets its own
// speed for each object.
class Spinner : public Component {
   public:
    float speed = 45;
    void Update() override { GetObject().Rotate(Vec3{0, speed * Time::DeltaTime(), 0}); }
};

// Lays the objects out in rows of 40 with speeds from 10 to 16: object 85 gets position (5, 0, 2)
// and speed 11.
std::string SceneText(int objects) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",";
        s += R"({"name": "O)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 40) + ", 0, " +
             std::to_string(i / 40) + R"(], "components": [{"type": "Spinner", "speed": )" +
             std::to_string(10 + i % 7) + "}]}";
    }
    return s + "]}";
}

struct BenchData {
    std::filesystem::path dir;
    BenchData() {
        dir = std::filesystem::temp_directory_path() / ("carshop-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Scenes");
        std::filesystem::create_directories(dir / "Resources");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a scene load reads it.
        std::ofstream(dir / "Scenes/Thousand.json") << SceneText(1000);
    }
    ~BenchData() { std::filesystem::remove_all(dir); }
};

// Created on first use and shared by both benchmarks; the directory is removed when the program
// exits.
BenchData& Data() {
    static BenchData d;
    return d;
}

void BM_HeadlessFrame1000(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    world.dataDirectory = Data().dir.string();
    world.LoadSceneNow("Thousand");
    // The first step after the load is left out of the timing.
    world.Step(1 / 60.f);
    for (auto _ : state) world.Step(1 / 60.f);
    // Counts each object's update as an item, so the report also shows a rate per object.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_HeadlessFrame1000)->Unit(benchmark::kMicrosecond);

void BM_LoadScene1000(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    world.dataDirectory = Data().dir.string();
    for (auto _ : state) {
        world.LoadSceneNow("Thousand");
        benchmark::DoNotOptimize(world.Roots().size());
    }
}
BENCHMARK(BM_LoadScene1000)->Unit(benchmark::kMillisecond);

}  // namespace

// Ties the type name and the "speed" key in the scene text to the class, so a rename here must be
// made in SceneText too.
CARSHOP_COMPONENT(Spinner) { t.Field("speed", &Spinner::speed); }

BENCHMARK_MAIN();
