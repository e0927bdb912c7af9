/*
 * Gives the render tests one shared hidden window and GL renderer, and the helpers that turn a
 * stepped world into pixels and measure them. Harness::Get sets this up on its first call,
 * starting a private X server if no display answers, and later calls repeat that first outcome.
 * Frame then steps, draws and reads back a world, and the free functions work on the returned
 * texture.
 */
#include "RenderHarness.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/ui/UISystem.h"

namespace rendertest {

namespace {

// A private X server for this program, started only when there is no display.
class PrivateXvfb {
   public:
    ~PrivateXvfb() {
        // The guard matters because kill with pid -1 would signal every process this user may
        // signal. The wait reaps the server so that no zombie is left.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    bool Start(std::string* why) {
        const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
        const char* exe = nullptr;
        for (const char* c : candidates)
            if (access(c, X_OK) == 0) exe = c;
        if (!exe) {
            *why = "DISPLAY is not set and Xvfb is not installed (apt-get install xvfb)";
            return false;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            *why = "cannot make a pipe for Xvfb";
            return false;
        }
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            // With -displayfd the server picks a free display number itself and writes it, with a
            // newline, to the inherited pipe end.
            execl(exe, exe, "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            // Reached only if execl fails; _exit leaves without running the parent's exit handlers
            // in the forked copy.
            _exit(127);
        }
        // The parent must drop its write end, or the read below would never see end of file when
        // the server dies early.
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (pid < 0 || number.empty()) {
            *why = "Xvfb did not start";
            return false;
        }
        // A number of 99 becomes ":99", which the window opened later in this process picks up.
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }

   private:
    pid_t pid = -1;
};

}  // namespace

Harness* Harness::Get(std::string* why) {
    static PrivateXvfb xvfb;
    // Never destroyed: closing the window at exit unloads the GL driver, and the leak checker
    // could then no longer tell the driver's own allocations from ours.
    static Harness* harness = nullptr;
    static std::string failure;
    static bool tried = false;
    if (tried) {
        *why = failure;
        return harness;
    }
    // Set before the attempt, so a failure is remembered and not tried again for each test.
    tried = true;
    if (!eng::GlWindow::DisplayAvailable(nullptr) && !xvfb.Start(&failure)) {
        *why = failure;
        return nullptr;
    }
    auto h = std::make_unique<Harness>();
    eng::GlWindow::Settings s;
    s.width = kWidth;
    s.height = kHeight;
    s.resizable = false;
    s.hidden = true;
    if (!h->window.Open(s, &failure)) {
        *why = failure;
        return nullptr;
    }
    // Made only after the window opened, since GL calls need a context.
    h->renderer = std::make_shared<eng::GlRenderer>();
    if (!h->renderer->Ok()) {
        failure = h->renderer->Error();
        *why = failure;
        return nullptr;
    }
    h->renderer->SetScreenSize(kWidth, kHeight);
    harness = h.release();
    return harness;
}

std::shared_ptr<eng::Texture> Harness::Frame(eng::World& world, int steps) {
    eng::UISystem::Ensure(world).SetScreenSize(kWidth, kHeight);
    for (int i = 0; i < steps; ++i) world.Step(1.0f / 60.0f);
    renderer->DrawFrame(world);
    return renderer->ReadScreen();
}

void Keep(const eng::Texture& frame, const std::string& name) {
    const char* dir = std::getenv("CARSHOP_RENDER_OUT");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    frame.SavePng(std::string(dir) + "/" + name + ".png");
}

Rgb At(const eng::Texture& t, int x, int y) {
    // Four bytes per pixel, row by row: x 2, y 1 at width 640 starts at byte 2568. The caller must
    // keep x and y inside the texture.
    const uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
    return {p[0], p[1], p[2]};
}

double MeanLuminance(const eng::Texture& t, Box b) {
    double s = 0;
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            Rgb c = At(t, x, y);
            // The Rec. 709 weights add up to 1, so white gives 255 and pure green about 182.
            s += 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
            ++n;
        }
    return n ? s / n : 0;
}

int Difference(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

}  // namespace rendertest
