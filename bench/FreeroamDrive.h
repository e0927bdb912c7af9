#pragma once
// The free-roam benchmarks' drive: "Freeroam" opened through the loader from the garage, as the
// game goes, and the player car at full throttle up the street, put back at its start every 5 s
// so that long runs stay on it.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/vehicle/VehicleController.h"
#include "game/flow/SceneFlow.h"

inline bool OpenFreeroamThroughLoader(eng::World& world, benchmark::State& state) {
    // The garage sets up the save and the current car.
    world.LoadSceneNow("MainGarage");
    world.Step(1 / 60.f);
    SceneLoaderManager::Open("Freeroam");
    for (int i = 0; i < 20 && world.ActiveSceneName() != "Freeroam"; ++i) world.Step(1 / 60.f);
    if (world.ActiveSceneName() == "Freeroam") return true;
    state.SkipWithError("Freeroam did not open");
    return false;
}

class StreetDrive {
   public:
    explicit StreetDrive(eng::World& w) : world(w) {
        for (auto& r : world.Roots())
            if ((car = r->GetComponentInChildren<eng::VehicleController>())) break;
    }
    eng::VehicleController* Car() const { return car; }

    // One frame; `draw` runs after the world's step (a window's present, say).
    template <class Draw>
    void Frame(Draw&& draw) {
        // Full throttle, written before the frame's physics steps read it.
        if (car) car->gasInput = 1;
        world.Step(1 / 60.f);
        eng::Input::EndFrame();
        draw();
        if (!started) return;
        if (car && ++frames % 300 == 0) car->GetObject().SetPositionAndRotation(start, heading);
    }
    void Frame() {
        Frame([] {});
    }
    // From here on the car goes back to where it is now every 300 frames.
    void MarkStart() {
        started = true;
        if (!car) return;
        start = car->GetObject().Position();
        heading = car->GetObject().Rotation();
    }

   private:
    eng::World& world;
    eng::VehicleController* car = nullptr;
    bool started = false;
    int frames = 0;
    eng::Vec3 start{};
    eng::Quat heading = eng::Quat::Identity();
};
