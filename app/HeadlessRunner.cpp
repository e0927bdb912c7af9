/*
 * Runs the game without a window, as fast as the machine allows, with a fixed time step in place
 * of the clock. RunHeadless starts a GameSession and builds one `frame` closure, which the script,
 * the playback loop and the counted loop all use. Once the session has started, every way out goes
 * through the `finish` closure, which writes the recording and closes the save.
 */
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/GameSession.h"
#include "app/Replay.h"
#include "app/ScenarioScript.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/KeyBindings.h"
#include "engine/input/SdlInput.h"
#include "engine/ui/UISystem.h"

namespace carshop {

namespace {

// Fixed rather than measured, so the simulated time does not depend on the speed of the machine.
constexpr float kFrame = 1.0f / 60.0f;

// How long our own frames take to compute (headless has no drawing to wait for).
struct FrameStats {
    long long frames = 0;
    double totalMs = 0;
    double worstMs = 0;
    void Add(double ms) {
        ++frames;
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
    }
};

}  // namespace

int RunHeadless(const Options& given, RunHooks* hooks) {
    Options options = given;
    std::string error;
    std::unique_ptr<ScenarioScript> script;
    std::string scriptText, scriptLabel;
    if (!LoadRunScript(options, hooks, script, scriptText, scriptLabel, &error)) {
        std::fprintf(stderr, "carshop: %s\n", error.c_str());
        return 2;
    }
    ReplayPlayer* player = hooks ? hooks->player : nullptr;

    GameSession session;
    std::unique_ptr<ReplayRecorder> recorder;
    // Has to precede Start, which calls the session's onSaveOpened hook.
    if (!options.recordPath.empty()) PrepareRecording(options, session, recorder, scriptText, scriptLabel);
    if (!session.Start(options, &error)) {
        std::fprintf(stderr, "carshop: %s\n", error.c_str());
        return 1;
    }
    if (!session.SaveNotice().empty()) std::fprintf(stderr, "carshop: %s\n", session.SaveNotice().c_str());

    eng::World& world = session.World();
    // Scripted keys work the on-screen controls through the key bindings, as on the desktop.
    eng::KeyBindings bindings;
    eng::UIBridge<> bridge(eng::UISystem::Ensure(world));
    eng::UITarget* keysTarget = recorder ? recorder->Wrap(&bridge) : &bridge;
    // A playback loads no bindings, since its input comes from the recording and bindings.Update
    // is never called.
    if (std::string file = world.dataDirectory + "/Input/Bindings.json"; !player && std::filesystem::exists(file))
        bindings.Load(file);
    FrameStats stats;
    auto frame = [&]() -> float {
        auto start = std::chrono::steady_clock::now();
        // A playback also dictates the length of each frame.
        float dt = player ? player->BeforeStep(world, eng::UISystem::Ensure(world)) : kFrame;
        if (!player) bindings.Update(world, *keysTarget);
        if (recorder) recorder->BeforeStep(dt);
        session.Frame(dt);
        if (recorder) recorder->AfterStep(world);
        if (player) player->AfterStep(world);
        stats.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        return dt;
    };
    // The recording is written whatever way the run ends; progress that never reached the disk
    // fails the run whatever else happened.
    auto finish = [&](int status) {
        if (recorder && !WriteRecording(*recorder, options.recordPath) && status == 0) status = 1;
        if (std::string unsaved = session.Finish(); !unsaved.empty()) {
            std::fprintf(stderr, "carshop: %s\n", unsaved.c_str());
            status = 1;
        }
        return status;
    };

    if (script) {
        // There is no screenshot function to offer, as nothing is drawn.
        ScriptHost host{frame, nullptr};
        std::string failure;
        if (!script->Run(world, host, &failure)) {
            std::fprintf(stderr, "carshop: %s\n", failure.c_str());
            return finish(1);
        }
        std::printf("script %s: %zu steps passed\n", script->Label().c_str(), script->StepCount());
    }

    long long limit = -1;  // -1: until the game quits
    // Seconds become a whole number of frames, rounded up: 1 s divided by the step is about
    // 59.999997 and gives 60, and 0.01 s gives 1. The tiny subtraction keeps rounding noise just
    // above a whole number from adding a frame. Zero seconds gives 0 frames.
    if (options.frames >= 0)
        limit = options.frames;
    else if (options.seconds >= 0)
        limit = static_cast<long long>(std::ceil(options.seconds / kFrame - 1e-6));
    else if (script)
        limit = 0;
    // A playback ignores the limit and stops at its own end, at its first failure or when the game
    // quits.
    if (player) {
        while (!player->Finished() && player->Failure().empty() && !world.quitRequested) frame();
    } else {
        for (long long i = 0; (limit < 0 || i < limit) && !world.quitRequested; ++i) frame();
    }

    // The frame count is checked because the average divides by it.
    if (options.stats && stats.frames > 0)
        std::printf("%lld frames, %.3f ms a frame on average, %.3f ms at worst\n", stats.frames,
                    stats.totalMs / stats.frames, stats.worstMs);
    if (int errors = eng::Log::ErrorCount(); errors > 0)
        std::fprintf(stderr, "carshop: %d engine error line%s during the run\n", errors, errors == 1 ? "" : "s");
    return finish(0);
}

}  // namespace carshop
