// A drawn frame of "Freeroam" with traffic on and the player car driving up the street, in a
// 1280 x 720 window with the 3D at 70 % of its size, waiting for the GPU each frame: what the
// desktop player's --stats measures, without its frame cap. Needs a display; under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_RenderBench
// On the software renderer (Mesa llvmpipe) the target is 25 ms a frame (40 frames a second).
//   BM_FirstFramesDrawn/Garage     the first drawn frame of the garage with a fresh renderer
//                                  (shaders, textures and meshes made then), as a run starts;
//                                  counters: the next frame and the worst of the ten after it
//   BM_FirstFramesDrawn/Freeroam   the first drawn frame of free roam with traffic after the
//                                  garage, through the loader, as a scene change goes
//   BM_FirstFramesDrawn/*Warm      the same with the desktop player's warm-up: the scene's first
//                                  frames are drawn off-screen while the window holds the picture
//                                  before; the time is the first frame shown, counters add the
//                                  frames warmed and the longest of them
//   target: no frame after the first shown one over 50 ms
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/FreeroamDrive.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlWindow.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UISystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/flow/SceneFlow.h"

namespace {

// A fixed 1280 x 720 window, or the benchmark skipped with the reason.
bool OpenWindow(eng::GlWindow& window, benchmark::State& state) {
    std::string why;
    if (!eng::GlWindow::DisplayAvailable(&why)) {
        state.SkipWithError(("no display: " + why).c_str());
        return false;
    }
    eng::GlWindow::Settings settings;
    settings.resizable = false;
    if (!window.Open(settings, &why)) {
        state.SkipWithError(why.c_str());
        return false;
    }
    return true;
}

// The world drawn into the window at 70 %, waiting for the GPU so that a frame's time is its own.
std::shared_ptr<eng::GlRenderer> DrawInto(eng::World& world, eng::GlWindow& window, benchmark::State& state) {
    auto renderer = std::make_shared<eng::GlRenderer>();
    if (!renderer->Ok()) {
        state.SkipWithError(renderer->Error().c_str());
        return nullptr;
    }
    renderer->SetScreenSize(window.Width(), window.Height());
    renderer->SetRenderScale(0.7f);
    renderer->SetMeasureGpu(true);
    world.AddSystem(renderer);
    eng::UISystem::Ensure(world).SetScreenSize(window.Width(), window.Height());
    return renderer;
}

void BM_FreeroamDrawn_TrafficAndDriving(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::GlWindow window;
    if (!OpenWindow(window, state)) return;
    auto store = eng::SettingsStore::OpenMemory();
    ResetGameStateForTests();
    TheManager::player.trafficMode = true;
    {
        eng::World world;
        world.SetStore(store.get());
        auto renderer = DrawInto(world, window, state);
        if (!renderer) return;
        if (!OpenFreeroamThroughLoader(world, state)) return;
        StreetDrive drive(world);
        auto present = [&] { window.Present(); };  // the world's step draws, as its render system
        for (int i = 0; i < 120; ++i) drive.Frame(present);
        drive.MarkStart();
        double draws = 0, triangles = 0, moving = 0;
        for (auto _ : state) {
            drive.Frame(present);
            const auto& s = renderer->LastFrame();
            draws += s.drawCalls;
            triangles += s.triangles;
            moving += s.movingParts;
        }
        double frames = static_cast<double>(state.iterations());
        state.counters["drawCalls"] = draws / frames;
        state.counters["triangles"] = triangles / frames;
        state.counters["movingParts"] = moving / frames;
        state.counters["errors"] = eng::Log::ErrorCount();
    }
}

void BM_FirstFramesDrawn(benchmark::State& state, bool freeroam, bool warmUp) {
    eng::Log::SetEcho(false);
    eng::GlWindow window;
    if (!OpenWindow(window, state)) return;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    double next = 0, worst = 0, warmFrames = 0, worstWarm = 0;
    for (auto _ : state) {
        auto store = eng::SettingsStore::OpenMemory();
        ResetGameStateForTests();
        TheManager::player.trafficMode = true;
        eng::World world;
        world.SetStore(store.get());
        auto renderer = DrawInto(world, window, state);
        if (!renderer) return;
        renderer->SetWarmUp(warmUp);
        world.LoadSceneNow("MainGarage");
        auto frame = [&] {
            auto start = Clock::now();
            world.Step(1 / 60.f);
            eng::Input::EndFrame();
            window.Present();
            return ms(Clock::now() - start);
        };
        double first = frame();
        if (freeroam) {
            for (int i = 0; i < 30; ++i) frame();
            SceneLoaderManager::Open("Freeroam");
            // The frames up to and including the one that loads the scene; then its first drawn.
            for (int i = 0; i < 20 && world.ActiveSceneName() != "Freeroam"; ++i) frame();
            first = frame();
        }
        // Warm-up frames show the picture before: the scene's first shown frame comes after them.
        while (renderer->LastFrame().warmUp && warmFrames < 1000) {
            warmFrames += 1;
            worstWarm = std::max(worstWarm, first);
            first = frame();
        }
        double later = 0;
        for (int i = 0; i < 11; ++i) {
            double t = frame();
            if (i == 0) next += t;
            later = std::max(later, t);
        }
        worst = std::max(worst, later);
        state.SetIterationTime(first / 1000.0);
    }
    state.counters["nextFrameMs"] = next / static_cast<double>(state.iterations());
    state.counters["worstOfNext11Ms"] = worst;
    state.counters["warmFrames"] = warmFrames / static_cast<double>(state.iterations());
    state.counters["worstWarmFrameMs"] = worstWarm;
    state.counters["errors"] = eng::Log::ErrorCount();
}

}  // namespace

BENCHMARK_CAPTURE(BM_FirstFramesDrawn, Garage, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstFramesDrawn, Freeroam, true, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstFramesDrawn, GarageWarm, false, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstFramesDrawn, FreeroamWarm, true, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_FreeroamDrawn_TrafficAndDriving)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

BENCHMARK_MAIN();
