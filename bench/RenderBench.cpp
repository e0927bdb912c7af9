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
//   BM_FreeroamDrawn_Drift/marks:0|1  the same drawn frame while the car drifts through handbrake
//                                  turns, without and with its skid marks and tyre smoke: the
//                                  difference is their cost (target: under 1.5 ms); counters:
//                                  the marks laid (the ring full) and the smoke puffs alive
//   BM_FreeroamDrawn_DriftEffectsInTurns  the drawing of the marks and smoke alone (see there)
//   BM_SkidMarksRebuild            a segment laid on a full ring of marks and their mesh made
//                                  again, as every drawn frame of a drift does (CPU only)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/FreeroamDrive.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkidMarks.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlWindow.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UISystem.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/car/TyreMarks.h"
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

void BM_FreeroamDrawn_Drift(benchmark::State& state) {
    const bool effects = state.range(0) != 0;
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
        eng::VehicleController* car = drive.Car();
        if (!car) return state.SkipWithError("no player car");
        std::vector<eng::ParticleSystem*> smoke;
        for (eng::VehicleWheel* w : car->GetObject().GetComponentsInChildren<eng::VehicleWheel>()) {
            if (eng::ParticleSystem* p = w->skidSmoke.Get()) {
                smoke.push_back(p);
                p->SetEnabled(effects);
            }
            if (auto* m = w->GetObject().GetComponent<TyreMarks>()) m->SetEnabled(effects);
        }
        eng::Vec3 start = car->GetObject().Position();
        eng::Quat heading = car->GetObject().Rotation();
        auto* body = car->GetObject().GetComponent<eng::Rigidbody>();
        long long frame = 0;
        // Two seconds up to speed, three in a handbrake turn, then back to the start.
        auto step = [&] {
            int t = static_cast<int>(frame++ % 300);
            if (t == 0) {
                car->GetObject().SetPositionAndRotation(start, heading);
                if (body) body->SetVelocity({}), body->SetAngularVelocity({});
            }
            bool turning = t >= 120;
            car->gasInput = 1;
            car->steerInput = turning ? -1.0f : 0.0f;
            car->handbrakeInput = turning && t < 200 ? 1.0f : 0.0f;
            world.Step(1 / 60.f);
            eng::Input::EndFrame();
            window.Present();
        };
        for (int i = 0; i < 600; ++i) step();
        if (effects) {
            // The ring full, as after a while of play, and in view: trails criss-crossing the
            // street where the car turns.
            eng::SkidMarks& marks = eng::SkidMarks::Of(world);
            eng::Vec3 ahead = heading * eng::Vec3::Forward(), side = heading * eng::Vec3::Right();
            eng::Vec3 ground{start.x, 0, start.z};  // the city's streets lie at 0
            for (int t = 0; marks.Count() < eng::SkidMarks::kCapacity; ++t) {
                eng::SkidTrail trail;
                for (int k = 0; k < 100; ++k) {
                    float along = 4 + k * 0.4f, across = std::sin(k * 0.08f + t) * 4;
                    marks.Extend(trail, ground + ahead * along + side * across, {0, 1, 0}, 0.24f, 0.8f);
                }
            }
        }
        double marks = 0, puffs = 0;
        for (auto _ : state) {
            step();
            marks += effects ? eng::SkidMarks::Of(world).Count() : 0;
            for (eng::ParticleSystem* p : smoke) puffs += static_cast<double>(p->Particles().size());
        }
        double frames = static_cast<double>(state.iterations());
        state.counters["marks"] = marks / frames;
        state.counters["smoke"] = puffs / frames;
        state.counters["drawCalls"] = renderer->LastFrame().drawCalls;
        state.counters["errors"] = eng::Log::ErrorCount();
    }
}

// The drawing of the marks and the smoke alone: the drift above with its ring full, drawn every
// frame, with the marks and the smoke (left_out 0), the marks (1) or the smoke (2) left out of
// every other drawing. Frames with and without
// them take turns, so the machine's load weighs on both alike; counters: the mean drawn frame
// (drawing, GPU waited for, and presenting) with them and without, and the difference.
void BM_FreeroamDrawn_DriftEffectsInTurns(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::GlWindow window;
    if (!OpenWindow(window, state)) return;
    auto store = eng::SettingsStore::OpenMemory();
    ResetGameStateForTests();
    TheManager::player.trafficMode = true;
    eng::World world;
    world.SetStore(store.get());
    // Drawn here rather than as the world's system, so that what is drawn can change between the
    // frame's step and its drawing.
    auto renderer = std::make_shared<eng::GlRenderer>();
    if (!renderer->Ok()) return state.SkipWithError(renderer->Error().c_str());
    renderer->SetScreenSize(window.Width(), window.Height());
    renderer->SetRenderScale(0.7f);
    renderer->SetMeasureGpu(true);
    eng::UISystem::Ensure(world).SetScreenSize(window.Width(), window.Height());
    if (!OpenFreeroamThroughLoader(world, state)) return;
    StreetDrive drive(world);
    eng::VehicleController* car = drive.Car();
    if (!car) return state.SkipWithError("no player car");
    // Which take turns: 0 both, 1 the marks, 2 the smoke.
    const auto which = state.range(0);
    std::vector<eng::Component*> effects;
    for (eng::VehicleWheel* w : car->GetObject().GetComponentsInChildren<eng::VehicleWheel>())
        if (eng::ParticleSystem* p = w->skidSmoke.Get(); p && which != 1) effects.push_back(p);
    eng::Vec3 start = car->GetObject().Position();
    eng::Quat heading = car->GetObject().Rotation();
    auto* body = car->GetObject().GetComponent<eng::Rigidbody>();
    eng::SkidMarks& marks = eng::SkidMarks::Of(world);
    if (which != 2) effects.push_back(marks.GetObject().GetComponent<eng::MeshRenderer>());
    long long frame = 0;
    using Clock = std::chrono::steady_clock;
    double with = 0, without = 0;
    long long withN = 0, withoutN = 0;
    auto step = [&](bool measure) {
        int t = static_cast<int>(frame % 300);
        if (t == 0) {
            car->GetObject().SetPositionAndRotation(start, heading);
            if (body) body->SetVelocity({}), body->SetAngularVelocity({});
        }
        bool turning = t >= 120;
        car->gasInput = 1;
        car->steerInput = turning ? -1.0f : 0.0f;
        car->handbrakeInput = turning && t < 200 ? 1.0f : 0.0f;
        world.Step(1 / 60.f);
        eng::Input::EndFrame();
        bool shown = frame % 2 == 0;
        for (eng::Component* c : effects) c->SetEnabled(shown);
        auto begin = Clock::now();
        renderer->DrawFrame(world);
        window.Present();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        for (eng::Component* c : effects) c->SetEnabled(true);
        if (measure) (shown ? with : without) += ms, ++(shown ? withN : withoutN);
        ++frame;
    };
    for (int i = 0; i < 600; ++i) step(false);
    eng::Vec3 ahead = heading * eng::Vec3::Forward(), side = heading * eng::Vec3::Right();
    eng::Vec3 ground{start.x, 0, start.z};
    for (int t = 0; marks.Count() < eng::SkidMarks::kCapacity; ++t) {
        eng::SkidTrail trail;
        for (int k = 0; k < 100; ++k)
            marks.Extend(trail, ground + ahead * (4 + k * 0.4f) + side * (std::sin(k * 0.08f + t) * 4), {0, 1, 0},
                         0.24f, 0.8f);
    }
    for (auto _ : state) step(true);
    state.counters["withMs"] = with / std::max(withN, 1LL);
    state.counters["withoutMs"] = without / std::max(withoutN, 1LL);
    state.counters["costMs"] = with / std::max(withN, 1LL) - without / std::max(withoutN, 1LL);
    state.counters["errors"] = eng::Log::ErrorCount();
}

// A segment laid on a full ring and the marks' mesh made again, as a drawn frame of a drift does:
// no window needed.
void BM_SkidMarksRebuild(benchmark::State& state) {
    eng::World world;
    eng::SkidMarks& marks = eng::SkidMarks::Of(world);
    eng::SkidTrail trail;
    int i = 0;
    auto lay = [&] {
        marks.Extend(trail, {std::sin(i * 0.01f) * 30, 0, i * 0.4f}, {0, 1, 0}, 0.24f, 1);
        ++i;
    };
    while (marks.Count() < eng::SkidMarks::kCapacity) lay();
    for (auto _ : state) {
        lay();  // one more, over the oldest
        marks.PrepareForDrawing();
        benchmark::DoNotOptimize(marks.DrawnMesh()->indices.data());
    }
    state.counters["triangles"] = static_cast<double>(marks.DrawnMesh()->indices.size() / 3);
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
BENCHMARK(BM_SkidMarksRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeroamDrawn_DriftEffectsInTurns)
    ->ArgName("left_out")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1200);
BENCHMARK(BM_FreeroamDrawn_Drift)
    ->ArgName("marks")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);  // two whole laps of the manoeuvre, the same frames with and without

BENCHMARK_MAIN();
