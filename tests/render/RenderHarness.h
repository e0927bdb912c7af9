#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlWindow.h"

namespace rendertest {

// One hidden window and renderer for the whole program (contexts are slow to make under Xvfb).
// Starts a private Xvfb when there is no display and the program is installed.
class Harness {
   public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    // Null with `why` set when no window can be opened here.
    static Harness* Get(std::string* why);

    eng::GlRenderer& Renderer() { return *renderer; }
    // Steps the world one frame, draws it and reads the screen back.
    std::shared_ptr<eng::Texture> Frame(eng::World& world, int steps = 1);

   private:
    eng::GlWindow window;
    std::shared_ptr<eng::GlRenderer> renderer;
};

// Skips the test with a clear message when there is no display to draw on.
#define REQUIRE_DISPLAY(h)                                             \
    std::string whyNoDisplay_;                                         \
    rendertest::Harness* h = rendertest::Harness::Get(&whyNoDisplay_); \
    if (!h) GTEST_SKIP() << "no display for GL drawing: " << whyNoDisplay_

// Writes a frame for a person to look at when CARSHOP_RENDER_OUT names a folder.
void Keep(const eng::Texture& frame, const std::string& name);

// Pixel helpers (0..255 per channel).
struct Rgb {
    int r, g, b;
};
Rgb At(const eng::Texture& t, int x, int y);
int Difference(Rgb a, Rgb b);  // the largest channel difference

// A rectangle of pixels, x0..x1 and y0..y1 exclusive of the far ends.
struct Box {
    int x0, y0, x1, y1;
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};
// Mean luminance (0..255) of the pixels in `b`.
double MeanLuminance(const eng::Texture& t, Box b);

}  // namespace rendertest
