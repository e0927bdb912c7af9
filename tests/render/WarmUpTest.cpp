#include <gtest/gtest.h>

#include <string>

#include "RenderFixtures.h"
#include "RenderHarness.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UISystem.h"

using namespace eng;
using namespace rendertest;

namespace {

// The harness's renderer is shared: warm-up is on for one test only.
struct WarmUpOn {
    GlRenderer& renderer;
    explicit WarmUpOn(GlRenderer& r) : renderer(r) { renderer.SetWarmUp(true); }
    ~WarmUpOn() { renderer.SetWarmUp(false); }
};

bool AllNear(const Texture& f, Rgb want) {
    for (int y = 0; y < f.height; y += 7)
        for (int x = 0; x < f.width; x += 7)
            if (Difference(At(f, x, y), want) > 12) return false;
    return true;
}

}  // namespace

// The frame that asks for a scene is drawn and kept; the new scene's first frames are drawn
// off-screen, making its shaders, textures and meshes, while the window shows the kept picture;
// the first frame of the scene the window shows then has nothing left to compile.
TEST(RenderWarmUp, ANewSceneWarmsUpBehindThePictureBefore) {
    REQUIRE_DISPLAY(h);
    World world;
    if (!world.SceneExists("MainGarage")) GTEST_SKIP() << "there is no MainGarage scene yet";
    auto store = SettingsStore::OpenMemory();
    world.SetStore(store.get());
    UISystem::Ensure(world).SetScreenSize(Harness::kWidth, Harness::kHeight);
    WarmUpOn on(h->Renderer());

    // A loader of one colour, drawn in the frame that asks for the garage.
    AddCamera(world, {0, 1, -5}, {0, 0, 0}, CameraClear::SolidColor, {0.1f, 0.8f, 0.2f, 1});
    world.LoadScene("MainGarage");
    h->Renderer().DrawFrame(world);
    auto loader = h->Renderer().ReadScreen();
    Rgb green = At(*loader, Harness::kWidth / 2, Harness::kHeight / 2);
    ASSERT_GT(green.g, 150) << "the loader's frame was not drawn";
    EXPECT_FALSE(h->Renderer().LastFrame().warmUp);

    int warmFrames = 0, built = 0;
    std::shared_ptr<Texture> shown;
    for (int i = 0; i < 40; ++i) {
        world.Step(1.0f / 60.0f);  // the first step loads the garage
        Input::EndFrame();
        h->Renderer().DrawFrame(world);
        shown = h->Renderer().ReadScreen();
        if (!h->Renderer().LastFrame().warmUp) break;
        ++warmFrames;
        built += h->Renderer().LastFrame().programsBuilt;
        EXPECT_TRUE(AllNear(*shown, green)) << "warm-up frame " << warmFrames << " does not show the loader";
    }
    ASSERT_EQ(world.ActiveSceneName(), "MainGarage");
    EXPECT_GE(warmFrames, 1) << "the garage was shown in its first frame, with nothing made beforehand";
    EXPECT_GT(built, 0) << "the warm-up compiled nothing";
    Keep(*shown, "warmed_garage");
    EXPECT_FALSE(AllNear(*shown, green)) << "the garage never showed";
    EXPECT_EQ(h->Renderer().LastFrame().programsBuilt, 0) << "the first shown frame still compiled shaders";
}
