#include "app/DesktopPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/GameSession.h"
#include "app/Replay.h"
#include "app/ScenarioScript.h"
#include "engine/audio/SdlAudio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/SdlInput.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlWindow.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UISystem.h"

namespace carshop {

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Frame times of the run, for --stats.
struct FrameTimes {
    std::vector<double> work;        // from the frame's start to the picture on screen, without the cap's wait
    std::vector<double> draw;        // the renderer's part of it
    std::vector<std::string> scene;  // open when the frame ended
    double seconds = 0;

    static double Percentile(std::vector<double> v, double p) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())) - 1));
        return v[i];
    }
    static double Mean(const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return v.empty() ? 0 : s / static_cast<double>(v.size());
    }
    void Print(const std::string& renderer) const {
        if (work.empty()) return;
        std::printf("renderer: %s\n", renderer.c_str());
        std::printf("%zu frames in %.2f s (%.1f frames a second)\n", work.size(), seconds,
                    static_cast<double>(work.size()) / seconds);
        std::printf("frame work ms: mean %.2f, median %.2f, 95th percentile %.2f, 99th percentile %.2f, worst %.2f\n",
                    Mean(work), Percentile(work, 0.5), Percentile(work, 0.95), Percentile(work, 0.99),
                    Percentile(work, 1.0));
        std::printf("of which drawing ms: mean %.2f, median %.2f, 95th percentile %.2f\n", Mean(draw),
                    Percentile(draw, 0.5), Percentile(draw, 0.95));
        // The hitches: frames after the first over 50 ms, with the scene they ended in.
        std::vector<size_t> longOnes;
        for (size_t i = 1; i < work.size(); ++i)
            if (work[i] > 50) longOnes.push_back(i);
        std::printf("first frame %.2f ms; after it, worst %.2f ms, %zu over 50 ms", work.front(),
                    work.size() > 1 ? *std::max_element(work.begin() + 1, work.end()) : 0.0, longOnes.size());
        std::sort(longOnes.begin(), longOnes.end(), [&](size_t a, size_t b) { return work[a] > work[b]; });
        for (size_t k = 0; k < longOnes.size() && k < 8; ++k)
            std::printf("%s frame %zu %.1f ms (%s, drawing %.1f)", k ? "," : ":", longOnes[k], work[longOnes[k]],
                        scene[longOnes[k]].c_str(), draw[longOnes[k]]);
        std::printf("\n");
    }
};

// Keeps the frame rate on a slow machine (software GL) by drawing the 3D picture smaller, and
// gives the size back when there is time to spare. CARSHOP_RENDER_SCALE pins the scale.
class ScaleGovernor {
   public:
    explicit ScaleGovernor(eng::GlRenderer& r) : renderer(r) {
        // A pinned scale switches the governor off for the whole run, because Frame returns at
        // once when `fixed` is set.
        if (const char* pinned = std::getenv("CARSHOP_RENDER_SCALE")) {
            fixed = true;
            renderer.SetRenderScale(static_cast<float>(std::atof(pinned)));
        }
    }
    void Frame(double workMs, double budgetMs, Clock::time_point now) {
        // A budget of 0 means the game sets no target frame rate, so there is nothing to measure
        // against.
        if (fixed || budgetMs <= 0) return;
        // A smoothed time in which each new frame weighs a tenth, so one slow frame does not
        // shrink the picture. The first frame sets it directly instead of climbing from 0.
        average = average == 0 ? workMs : average * 0.9 + workMs * 0.1;
        // Waits half a second between changes so the average can reflect the new size before it is
        // judged again.
        if (now - lastChange < std::chrono::milliseconds(500)) return;
        float scale = renderer.RenderScale();
        // At 60 frames a second the budget is 16.7 ms: above 17.5 ms the picture shrinks, below
        // 11.7 ms it grows, and between them it stays. The gap and the smaller step upwards keep
        // the size from swinging back and forth.
        if (average > budgetMs * 1.05 && scale > 0.5f)
            renderer.SetRenderScale(scale - 0.1f);
        else if (average < budgetMs * 0.7 && scale < 1.0f)
            renderer.SetRenderScale(scale + 0.05f);
        else
            return;
        lastChange = now;
    }

   private:
    eng::GlRenderer& renderer;
    bool fixed = false;
    double average = 0;
    Clock::time_point lastChange{};
};

// The software rasteriser frees tens of megabytes when a scene's shaders and textures go, in the
// middle of the C library's heaps, where the system does not get them back by itself: given back
// once a scene has settled, and now and then while it plays.
class MemoryReturn {
   public:
    MemoryReturn() {
#ifdef __GLIBC__
        // A fixed threshold: the library's own grows with the largest blocks seen and then keeps
        // whole driver buffers' worth of free space at the top of the heap.
        mallopt(M_TRIM_THRESHOLD, 256 * 1024);
#endif
    }
    void Frame(const std::string& scene, Clock::time_point now) {
        if (scene != lastScene) {
            lastScene = scene;
            due = now + std::chrono::seconds(1);
        }
        if (now < due) return;
        due = now + std::chrono::seconds(10);
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }

   private:
    std::string lastScene;
    Clock::time_point due{};
};

}  // namespace

int RunDesktop(const Options& given, RunHooks* hooks) {
    Options options = given;
    std::string error;
    std::unique_ptr<ScenarioScript> script;
    std::string scriptText, scriptLabel;
    if (!LoadRunScript(options, hooks, script, scriptText, scriptLabel, &error)) {
        std::fprintf(stderr, "carshop: %s\n", error.c_str());
        return 2;
    }
    ReplayPlayer* player = hooks ? hooks->player : nullptr;
    if (!eng::GlWindow::DisplayAvailable(&error)) {
        std::fprintf(stderr, "carshop: cannot open the game window: %s; or use --headless\n", error.c_str());
        return 1;
    }

    // Declared before the session: the world's renderer is destroyed while the context lives.
    eng::GlWindow window;
    eng::GlWindow::Settings settings;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    if (!window.Open(settings, &error)) {
        std::fprintf(stderr, "carshop: %s\n", error.c_str());
        return 1;
    }

    GameSession session;
    std::unique_ptr<ReplayRecorder> recorder;
    if (!options.recordPath.empty()) PrepareRecording(options, session, recorder, scriptText, scriptLabel);
    if (!session.Start(options, &error)) {
        std::fprintf(stderr, "carshop: %s\n", error.c_str());
        return 1;
    }
    if (!session.SaveNotice().empty()) std::fprintf(stderr, "carshop: %s\n", session.SaveNotice().c_str());
    eng::World& world = session.World();

    auto renderer = std::make_shared<eng::GlRenderer>();
    if (!renderer->Ok()) {
        std::fprintf(stderr, "carshop: drawing cannot start: %s\n", renderer->Error().c_str());
        return 1;
    }
    renderer->SetMeasureGpu(options.stats);
    renderer->SetWarmUp(true);
    world.AddSystem(renderer);
    eng::UISystem& ui = eng::UISystem::Ensure(world);

    eng::SdlInput input;
    input.Open();
    eng::UIBridge bridge(ui);
    input.SetUI(recorder ? recorder->Wrap(&bridge) : &bridge);
    std::string bindings = world.dataDirectory + "/Input/Bindings.json";
    if (std::filesystem::exists(bindings)) input.bindings.Load(bindings);

    eng::SdlAudioDevice audio;
    audio.Open();

    int width = 0, height = 0;
    auto syncSize = [&] {
        int w = window.Width(), h = window.Height();
        if (w == width && h == height) return;
        width = w;
        height = h;
        renderer->SetScreenSize(w, h);
        ui.SetScreenSize(w, h);
        input.SetWindowSize({static_cast<float>(window.WindowWidth()), static_cast<float>(window.WindowHeight())},
                            {static_cast<float>(w), static_cast<float>(h)});
    };
    syncSize();

    // The back buffer is gone after a swap: a screenshot draws the present state once more.
    auto screenshot = [&](const std::string& file, std::string* err) {
        float scale = renderer->RenderScale();
        renderer->SetRenderScale(1);
        renderer->DrawFrame(world);
        renderer->SetRenderScale(scale);
        return renderer->SaveScreenshot(file, err);
    };
    // Screenshots the game asks for (the screenshot key) are taken once the frame is drawn.
    auto capture = std::make_shared<eng::ScreenCapture>();
    world.AddSystem(capture);

    FrameTimes times;
    ScaleGovernor governor(*renderer);
    MemoryReturn memory;
    auto runStart = Clock::now();
    auto last = Clock::now();
    bool closed = false;
    bool saveFailingShown = false;
    // One frame at real time: events, the world's step (which draws), sound, then the picture.
    auto frame = [&]() -> float {
        auto start = Clock::now();
        float dt = static_cast<float>(std::chrono::duration<double>(start - last).count());
        last = start;
        // A playback takes its input from the recording; the window is still watched for closing.
        window.PollEvents([&](const void* e) {
            if (!player) input.HandleEvent(e);
        });
        if (window.CloseRequested()) {
            closed = true;
            world.quitRequested = true;
        }
        syncSize();
        if (player) {
            dt = player->BeforeStep(world, ui);
        } else {
            input.Update(world, dt);
        }
        if (recorder) recorder->BeforeStep(dt);
        session.Frame(dt);
        if (recorder) recorder->AfterStep(world);
        if (player) player->AfterStep(world);
        if (auto request = capture->Take()) {
            std::string problem;
            bool ok = screenshot(request->file, &problem);
            if (request->done) request->done(ok, problem);
        }
        if (!player) input.EndFrame();
        // The player is told in the window's title while saving fails, and when it works again.
        if (session.Store().Failing() != saveFailingShown) {
            saveFailingShown = session.Store().Failing();
            window.SetTitle(saveFailingShown
                                ? settings.title + " - PROGRESS IS NOT BEING SAVED: " + session.Store().LastError()
                                : settings.title);
        }
        audio.Pump(world);
        window.Present();
        auto end = Clock::now();
        const double work = Ms(end - start);
        const std::string& scene = world.ActiveSceneName();
        // Kept only for --stats: a long session would otherwise grow these lists by every frame.
        if (options.stats) {
            times.work.push_back(work);
            times.draw.push_back(renderer->LastFrame().drawMs);
            times.scene.push_back(scene);
        }
        float fps = world.TargetFrameRate();
        governor.Frame(work, fps > 0 ? 1000.0 / fps : 0, end);
        memory.Frame(scene, end);
        // Cap to the game's frame rate.
        if (fps > 0) {
            auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            if (due > Clock::now()) std::this_thread::sleep_until(due);
        }
        return dt;
    };

    int status = 0;
    if (script) {
        ScriptHost host{frame, screenshot};
        std::string failure;
        if (!script->Run(world, host, &failure)) {
            std::fprintf(stderr, "carshop: %s\n", failure.c_str());
            status = 1;
        } else {
            std::printf("script %s: %zu steps passed\n", script->Label().c_str(), script->StepCount());
        }
    }

    if (status == 0) {
        long long limit = -1;  // until the window closes or the game quits
        if (options.frames >= 0)
            limit = options.frames;
        else if (options.seconds >= 0)
            limit = -2;
        else if (script)
            limit = 0;
        auto timedStart = Clock::now();
        for (long long i = 0; !world.quitRequested && !closed; ++i) {
            if (player && (player->Finished() || !player->Failure().empty())) break;
            if (!player && limit >= 0 && i >= limit) break;
            if (limit == -2 && std::chrono::duration<double>(Clock::now() - timedStart).count() >= options.seconds)
                break;
            frame();
        }
    }
    times.seconds = std::chrono::duration<double>(Clock::now() - runStart).count();

    if (!options.screenshotPath.empty() && !closed) {
        if (!screenshot(options.screenshotPath, &error)) {
            std::fprintf(stderr, "carshop: the screenshot failed: %s\n", error.c_str());
            status = 1;
        }
    }
    if (options.stats) {
        times.Print(window.RendererName());
        std::printf("3D drawn at %.0f%% of the window's size at the end\n", renderer->RenderScale() * 100);
    }

    audio.Close(&world);
    input.Close();
    if (recorder && !WriteRecording(*recorder, options.recordPath) && status == 0) status = 1;
    if (int errors = eng::Log::ErrorCount(); errors > 0)
        std::fprintf(stderr, "carshop: %d engine error line%s during the run\n", errors, errors == 1 ? "" : "s");
    if (std::string unsaved = session.Finish(); !unsaved.empty()) {
        std::fprintf(stderr, "carshop: %s\n", unsaved.c_str());
        status = 1;
    }
    return status;
}

}  // namespace carshop
