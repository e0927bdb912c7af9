#pragma once
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace eng {

class Texture;

// Draws the world's render model and its UI with OpenGL 3.3 into the current context's window.
// It is a world System: every frame's Render step draws the cameras (render-texture cameras first,
// then the screen's, each in ascending depth), then the UI over them. Needs a current GL context
// (see GlWindow) for its whole life.
class GlRenderer : public System {
   public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the context lacks what drawing needs; `Error()` says what.
    bool Ok() const;
    const std::string& Error() const;

    // The drawable size of the window in pixels.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const;
    int ScreenHeight() const;

    // The 3D picture is drawn at this fraction of the screen's size (0.5 to 1) and stretched to
    // it; the UI is always drawn at full size. Lets a slow machine hold its frame rate.
    void SetRenderScale(float scale);
    float RenderScale() const;

    void Render() override;
    // One frame of the current world, without stepping it.
    void DrawFrame(World& world);

    // The last frame as drawn to the window (UI included); row 0 at the top.
    std::shared_ptr<Texture> ReadScreen() const;
    bool SaveScreenshot(const std::string& file, std::string* error) const;

    struct FrameStats {
        int cameras = 0;
        int drawCalls = 0;
        int triangles = 0;
        int shadowCasters = 0;
        int uiQuads = 0;
        int movingParts = 0;    // sub-meshes of moving renderers merged this frame
        int movingBatches = 0;  // and the draws they were merged into
        double drawMs = 0;      // CPU time spent issuing the frame, waiting for the GPU included
        int programsBuilt = 0;  // shader variants compiled this frame
        bool warmUp = false;    // drawn off-screen while the window kept the picture before
    };
    const FrameStats& LastFrame() const;
    // With warm-up on, the first frame of each scene (and of the run) is drawn off-screen, small:
    // its shaders are compiled and its textures and meshes made there, while the window shows
    // the last picture of the scene before (the loader's), or black at the start, so that the
    // scene's first shown frame is as quick as the next. The desktop player turns it on.
    void SetWarmUp(bool on);
    // Waits for the GPU at the end of every frame, so drawMs counts the whole frame's drawing.
    void SetMeasureGpu(bool measure);

   private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace eng
