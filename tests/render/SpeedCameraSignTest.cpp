// A speed camera's sign reads in the world: drawn from the driver's seat, the board shows its red
// speed ring over the blue camera plate, not a blank panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RenderHarness.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/math/Mat4.h"
#include "engine/render/Renderers.h"
#include "engine/store/SettingsStore.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/flow/SceneFlow.h"
#include "game/freeroam/WorldBounds.h"

using namespace eng;
using namespace rendertest;

namespace {

// Where a world point lands on the frame, in pixels.
bool OnScreen(const Texture& f, const Camera& cam, Vec3 p, int& x, int& y) {
    Object& co = cam.GetObject();
    Mat4 vp = Mat4::Perspective(cam.fieldOfView, float(f.width) / f.height, cam.nearClip, cam.farClip) *
              Mat4::ViewFromPose(co.Position(), co.Rotation());
    Vec3 ndc = vp.TransformPoint(p);
    // Normalized coordinates run from -1 to 1, so ndc.x = 0 lands at half the width and ndc.x = 1
    // on f.width itself, which the range test turns down. The y term is subtracted because rows
    // count downwards: ndc.y = 1 gives row 0.
    x = static_cast<int>((0.5f + ndc.x * 0.5f) * f.width);
    y = static_cast<int>((0.5f - ndc.y * 0.5f) * f.height);
    return x >= 0 && x < f.width && y >= 0 && y < f.height;
}

}  // namespace

TEST(RenderSpeedCamera, TheSignShowsItsSpeedRingAndCameraPlate) {
    REQUIRE_DISPLAY(h);
    if (!World().SceneExists("Freeroam")) GTEST_SKIP() << "there is no Freeroam scene yet";
    ResetGameStateForTests();
    auto store = SettingsStore::OpenMemory();
    World world;
    world.SetStore(store.get());
    ASSERT_TRUE(world.LoadSceneNow("MainGarage"));
    h->Frame(world, 2);
    SceneLoaderManager::Open("Freeroam");
    // Opening the scene takes effect over later steps, so the world is stepped for up to 30 of
    // them, half a second of game time, until the city is active.
    for (int i = 0; i < 30 && world.ActiveSceneName() != "Freeroam"; ++i) world.Step(1 / 60.f);
    ASSERT_EQ(world.ActiveSceneName(), "Freeroam");
    TheManager::player.theGameHour = 12;
    LogCapture log;
    h->Frame(world, 120);  // past the start banner and fade

    Object* board = world.Find("/EventsParent/SpeedCamera0/Sign/Board");
    ASSERT_NE(board, nullptr) << "no speed camera 0 in the city";
    // On the road 22 m before the camera, facing it.
    WorldBounds* bounds = world.FindComponent<WorldBounds>();
    ASSERT_NE(bounds, nullptr);
    const Vec3 camera = board->Parent()->Parent()->Position();
    bounds->placeHeading = 0;
    bounds->PlaceAt(camera + Vec3{3, 0.6f, -22});
    auto f = h->Frame(world, 30);
    Keep(*f, "speed_camera_sign");
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);

    int x0, y0, x1, y1;
    // The box is 2.4 by 3.4 units and flat in z, laid along the world axes. Its low corner gives
    // x0 and the larger row y1, its high corner x1 and y0.
    const Vec3 centre = board->Position(), half = {1.2f, 1.7f, 0};
    ASSERT_TRUE(OnScreen(*f, *cam, centre - half, x0, y1) && OnScreen(*f, *cam, centre + half, x1, y0))
        << "the sign is not in view";
    int red = 0, blue = 0, all = 0;
    // Both corners passed OnScreen, so every pixel read here, ends included, lies within the
    // frame.
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
            const Rgb p = At(*f, x, y);
            // Each test adds 0 or 1. A pixel of (200, 40, 40) counts as red, while white fails
            // both tests because its channels do not differ.
            red += p.r > 140 && p.r - p.g > 70 && p.r - p.b > 70;
            blue += p.b > 120 && p.b - p.r > 60;
            ++all;
        }
    std::printf("sign: %d px, %d red, %d blue\n", all, red, blue);
    EXPECT_GT(all, 150) << "the sign is too small on screen to read";
    // One twenty-fifth is 4 percent in whole numbers: a 500 pixel box needs at least 21 red
    // pixels.
    EXPECT_GT(red, all / 25) << "no speed ring on the sign";
    EXPECT_GT(blue, all / 25) << "no camera plate on the sign";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}
