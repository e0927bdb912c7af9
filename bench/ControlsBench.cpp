// A headless frame of "Freeroam" driven through the on-screen controls: a finger on the gas,
// the arrows (or the wheel) weaving, the nitro pressed now and then, the camera button switching
// chase and hood views; the HUD and the cameras run as in play (within the free-roam frame
// target of 0.3 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Prefs.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SceneFlow.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/DriveCameras.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/FreeroamMarket.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Pickups.h"
#include "game/freeroam/PointsCourses.h"
#include "game/freeroam/Scoring.h"
#include "game/freeroam/SpeedCameras.h"

namespace {

// A missing object or widget gives (-100, -100) instead of a null dereference, so the pointer
// calls below still have a point to use.
eng::Vec2 Centre(eng::World& world, const char* path) {
    eng::Object* o = world.Find(path);
    eng::Widget* w = o ? o->GetComponent<eng::Widget>() : nullptr;
    return w ? w->ScreenCenter() : eng::Vec2{-100, -100};
}

// Controller type 0 steers with the arrows and 1 with the wheel; 2 matches neither branch, leaving
// gas, nitro and camera.
void BM_FreeroamFrame_ControlsHudCameras(benchmark::State& state) {
    const int controllerType = static_cast<int>(state.range(0));
    eng::Log::SetEcho(false);
    // Declared before the world, which gets a bare pointer to it, so that the world is destroyed
    // first.
    auto store = eng::SettingsStore::OpenMemory();
    // Game state and input outlive a run, and the library may call this function several times in
    // one process, so each call starts from a reset.
    ResetGameStateForTests();
    eng::Input::Reset();
    eng::World world;
    world.SetStore(store.get());
    world.LoadSceneNow("MainGarage");
    world.Step(1 / 60.f);
    // Written before Freeroam opens, under a key that starts with the current player's name.
    Prefs::SetInt(TheManager::player.currentPlayerName + "CurrentControllerType", controllerType);
    SceneLoaderManager::Open("Freeroam");
    // Opening takes effect over later steps; the loop stops as soon as the scene is active and
    // gives up after 20.
    for (int i = 0; i < 20 && world.ActiveSceneName() != "Freeroam"; ++i) world.Step(1 / 60.f);
    if (world.ActiveSceneName() != "Freeroam") {
        state.SkipWithError("Freeroam did not open");
        return;
    }
    // Pointer events sent before the call are there for the step; EndFrame closes the input frame
    // only afterwards.
    auto frame = [&] {
        world.Step(1 / 60.f);
        eng::Input::EndFrame();
    };
    // One simulated second outside the timing, before the widgets are looked up and measured.
    for (int i = 0; i < 60; ++i) frame();
    eng::UISystem& ui = eng::UISystem::Ensure(world);
    MenuController* mc = world.FindComponent<MenuController>();
    eng::VehicleController* vc = TheManager::rig.vehicleController.Get();
    const eng::Vec2 gas = Centre(world, "/UIRoot/GamePlay/Controls/Pedals/GasButton");
    const eng::Vec2 left = Centre(world, "/UIRoot/GamePlay/Controls/ArrowsController/LeftArrowButton");
    const eng::Vec2 right = Centre(world, "/UIRoot/GamePlay/Controls/ArrowsController/RightArrowButton");
    const eng::Vec2 wheel = Centre(world, "/UIRoot/GamePlay/Controls/SteeringController/SteeringWheel");
    const eng::Vec2 nos = Centre(world, "/UIRoot/GamePlay/Controls/NosPivot/NOSButton");
    // Finger 1 stays down for the whole run. Steering uses finger 2 and the nitro finger 3, so the
    // presses can overlap.
    ui.PointerDown(gas, 1);
    const eng::Vec3 start = vc ? vc->GetObject().Position() : eng::Vec3{};
    const eng::Quat heading = vc ? vc->GetObject().Rotation() : eng::Quat::Identity();
    int n = 0;
    for (auto _ : state) {
        // A cycle of 240 frames is four seconds of game time.
        const int phase = n % 240;
        // Weave: a second on one side, a second on the other.
        if (controllerType == 0) {
            // Right is held for frames 0 to 59 and left for 120 to 179, with a second of no
            // steering after each.
            if (phase == 0) ui.PointerDown(right, 2);
            if (phase == 60) ui.PointerUp(right, 2);
            if (phase == 120) ui.PointerDown(left, 2);
            if (phase == 180) ui.PointerUp(left, 2);
        } else if (controllerType == 1) {
            // The finger lands at offset (0, -90) from the wheel's centre, slides one unit a frame
            // and lifts at (60, -90), about 34 degrees round the centre.
            if (phase == 0) ui.PointerDown(wheel + eng::Vec2{0, -90}, 2);
            if (phase > 0 && phase < 60) ui.PointerMove(wheel + eng::Vec2{static_cast<float>(phase), -90}, 2);
            if (phase == 60) ui.PointerUp(wheel + eng::Vec2{60, -90}, 2);
        }
        // Held for 60 frames, the first 30 of them together with the steering press.
        if (phase == 30) ui.PointerDown(nos, 3);
        if (phase == 90) ui.PointerUp(nos, 3);
        if (phase == 200 && mc) mc->driveCameras->ChangeCamera();
        frame();
        // Puts the car back at its start pose every 600 frames, ten seconds of driving, so a long
        // run stays in the same surroundings. `n` advances here, after the frame has used its
        // phase.
        if (vc && ++n % 600 == 0) vc->GetObject().SetPositionAndRotation(start, heading);
    }
    // The speed after the last frame, or -1 without a vehicle; a car that hardly moved would make
    // the timing say little.
    state.counters["carKmh"] = vc ? vc->speed : -1;
    state.counters["errors"] = eng::Log::ErrorCount();
}

}  // namespace

// Each argument is a separate result, one for each controller type.
BENCHMARK(BM_FreeroamFrame_ControlsHudCameras)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("controller")
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
