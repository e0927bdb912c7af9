#pragma once
#include <functional>
#include <string>

namespace eng {

// The game's window with its OpenGL 3.3 core context (SDL2 underneath; no SDL type leaks out).
class GlWindow {
   public:
    struct Settings {
        std::string title = "Car Shop";
        int width = 1280;
        int height = 720;
        bool resizable = true;
        bool fullscreen = false;
        bool hidden = false;  // tests draw without showing anything
        bool vsync = false;   // the player caps its own frame rate
    };

    GlWindow();
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // False with `error` set when there is no display or no suitable GL.
    bool Open(const Settings& settings, std::string* error);
    void Close();
    bool IsOpen() const { return window != nullptr; }

    // Whether a window can be opened here (a display is reachable); `why` says why not.
    static bool DisplayAvailable(std::string* why);

    // Takes every pending event: handles closing, resizing and F11 (fullscreen) itself and hands
    // each event (an SDL_Event) to `forward` as well, for the input and audio backends.
    void PollEvents(const std::function<void(const void* sdlEvent)>& forward = {});
    bool CloseRequested() const { return closeRequested; }
    void ClearCloseRequest() { closeRequested = false; }

    void SetFullscreen(bool on);
    bool Fullscreen() const { return fullscreen; }
    void ToggleFullscreen() { SetFullscreen(!fullscreen); }
    void Resize(int width, int height);
    void SetTitle(const std::string& title);

    // The drawable size in pixels.
    int Width() const;
    int Height() const;
    // The size in the window system's units (differs from pixels on high-density screens).
    int WindowWidth() const;
    int WindowHeight() const;

    void Present();
    std::string RendererName() const;

   private:
    void* window = nullptr;   // SDL_Window
    void* context = nullptr;  // SDL_GLContext
    bool closeRequested = false;
    bool fullscreen = false;
    bool ownsVideo = false;
};

}  // namespace eng
