/*
 * Wraps one SDL2 window and its OpenGL context behind untyped pointers that the methods cast back
 * to SDL types. Open() builds them in stages (video subsystem, window, context, version check) and
 * on a failure after the first stage calls Close() to undo what was built. After that a frame loop
 * calls PollEvents(), draws, and calls Present(). The null state of the two pointers is what the
 * other methods test, so calls on a closed window do nothing or return zero or an empty string.
 */
#include "engine/render/gl/GlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace eng {

GlWindow::GlWindow() = default;
GlWindow::~GlWindow() { Close(); }

bool GlWindow::DisplayAvailable(std::string* why) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset, and either variable is enough. No connection to the
    // display is tried here, so Open() can still fail afterwards.
    if ((!display || !*display) && (!wayland || !*wayland)) {
        if (why) *why = "no display (DISPLAY is not set; run under xvfb-run)";
        return false;
    }
    return true;
}

bool GlWindow::Open(const Settings& s, std::string* error) {
    Close();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = std::string("no video: ") + SDL_GetError();
            return false;
        }
        // Set only when this object started the subsystem, so Close() does not shut down video
        // that was already running.
        ownsVideo = true;
    }
    // SDL reads these attributes while it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The scene draws into its own targets; the window needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w =
        SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!w) {
        *error = std::string("the window cannot be opened: ") + SDL_GetError();
        Close();
        return false;
    }
    window = w;
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        // The error text is copied first because the SDL calls in Close() may replace it.
        Close();
        return false;
    }
    context = ctx;
    SDL_GL_MakeCurrent(w, ctx);
    // epoxy asks the current context, hence MakeCurrent first. The version is major * 10 + minor:
    // a 3.2 context gives 32, fails the test and is reported as "3.2".
    if (epoxy_gl_version() < 33) {
        *error = "OpenGL 3.3 is needed; this context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                 std::to_string(epoxy_gl_version() % 10);
        Close();
        return false;
    }
    SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
    fullscreen = s.fullscreen;
    closeRequested = false;
    return true;
}

// The context goes before its window and the video subsystem last. Clearing the fields makes a
// second call do nothing.
void GlWindow::Close() {
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    context = nullptr;
    window = nullptr;
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo = false;
}

void GlWindow::PollEvents(const std::function<void(const void*)>& forward) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested = true;
                break;
            case SDL_KEYDOWN:
                // A held key sends repeats, which would flip the mode over and over.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
                break;
            default:
                break;
        }
        // Runs after the handling above, so the callback sees the updated state. The pointer
        // refers to a local that the next event overwrites; it must not be kept.
        if (forward) forward(&e);
    }
}

void GlWindow::SetFullscreen(bool on) {
    if (!window) return;
    // The flag changes only when SDL succeeds, so after a refusal ToggleFullscreen() asks for the
    // same mode again.
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen = on;
}

void GlWindow::SetTitle(const std::string& title) {
    if (window) SDL_SetWindowTitle(static_cast<SDL_Window*>(window), title.c_str());
}

void GlWindow::Resize(int w, int h) {
    if (window) SDL_SetWindowSize(static_cast<SDL_Window*>(window), w, h);
}

int GlWindow::Width() const {
    int w = 0, h = 0;
    if (window) SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &w, &h);
    return w;
}

int GlWindow::Height() const {
    int w = 0, h = 0;
    if (window) SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &w, &h);
    return h;
}

int GlWindow::WindowWidth() const {
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(static_cast<SDL_Window*>(window), &w, &h);
    return w;
}

int GlWindow::WindowHeight() const {
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(static_cast<SDL_Window*>(window), &w, &h);
    return h;
}

void GlWindow::Present() {
    if (window) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window));
}

std::string GlWindow::RendererName() const {
    // glGetString needs a current context.
    if (!context) return "";
    const GLubyte* r = glGetString(GL_RENDERER);
    const GLubyte* v = glGetString(GL_VERSION);
    return std::string(r ? reinterpret_cast<const char*>(r) : "?") + " / " +
           (v ? reinterpret_cast<const char*>(v) : "?");
}

}  // namespace eng
