#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RenderHarness.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Renderers.h"
#include "engine/store/SettingsStore.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/flow/SceneFlow.h"

using namespace eng;
using namespace rendertest;

namespace {

// A map scene opened as a player opens it (through the garage), its drive camera let go so a
// test can put it where it likes.
struct MapView {
    std::unique_ptr<SettingsStore> store = SettingsStore::OpenMemory();
    World world;
    Camera* cam = nullptr;
    Sky* sky = nullptr;

    bool Open(Harness& h, const std::string& scene, std::string* why) {
        ResetGameStateForTests();
        world.SetStore(store.get());
        if (!world.LoadSceneNow("MainGarage")) return *why = "the garage did not load", false;
        h.Frame(world, 2);
        SceneLoaderManager::Open(scene);
        for (int i = 0; i < 30 && world.ActiveSceneName() != scene; ++i) world.Step(1 / 60.f);
        if (world.ActiveSceneName() != scene) return *why = scene + " did not open", false;
        h.Frame(world, 200);  // past the start banner and fade
        if (VehicleCamera* rig = TheManager::rig.vehicleCamera.Get()) rig->SetEnabled(false);
        cam = Camera::Main();
        sky = world.FindComponent<Sky>();
        if (!cam || !sky) return *why = "no camera or sky", false;
        cam->farClip = std::max(cam->farClip, 1500.0f);
        return true;
    }
    std::shared_ptr<Texture> Look(Harness& h, Vec3 from, Vec3 at, float hour) {
        Vec3 d = (at - from).Normalized();
        cam->GetObject().SetPosition(from);
        cam->GetObject().SetEulerAngles({-std::asin(d.y) * 57.29578f, std::atan2(d.x, d.z) * 57.29578f, 0});
        sky->SetHour(hour);
        return h.Frame(world, 3);
    }
};

// Mean colour of a box of pixels.
Rgb Mean(const Texture& t, Box b) {
    long r = 0, g = 0, bl = 0, n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x, ++n) {
            Rgb c = At(t, x, y);
            r += c.r, g += c.g, bl += c.b;
        }
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(bl / n)};
}

}  // namespace

// From above the beach below the town, looking out: sand in the foreground, the sea beyond it
// (not sand running on under the water), and the cliffs at the end of the coast drawn in rock.
// By night the same view is darker. The frames are kept for a person to look at.
TEST(RenderLandscape, CoastShowsBeachThenSeaAndCliffsByDayAndNight) {
    REQUIRE_DISPLAY(h);
    if (!World().SceneExists("Coast")) GTEST_SKIP() << "there is no Coast scene";
    MapView v;
    std::string why;
    ASSERT_TRUE(v.Open(*h, "Coast", &why)) << why;
    LogCapture log;
    const Vec3 from{40, 14, -30}, at{40, -2, -150};
    auto day = v.Look(*h, from, at, 12);
    auto night = v.Look(*h, from, at, 22);
    Keep(*day, "coast_beach_day");
    Keep(*night, "coast_beach_night");
    const int w = day->width, ht = day->height;
    Rgb beach = Mean(*day, {w / 3, ht * 85 / 100, w * 2 / 3, ht - 2});
    Rgb sea = Mean(*day, {w / 3, ht * 30 / 100, w * 2 / 3, ht * 45 / 100});
    EXPECT_GT(beach.r, beach.b + 15) << "no sand below the camera (" << beach.r << ", " << beach.g << ", " << beach.b
                                     << ")";
    EXPECT_GT(sea.b, sea.r + 10) << "no water out at sea (" << sea.r << ", " << sea.g << ", " << sea.b << ")";
    EXPECT_LT(MeanLuminance(*night, {0, 0, w, ht}), MeanLuminance(*day, {0, 0, w, ht}) * 0.6);

    // The western cliff seen from the water.
    Keep(*v.Look(*h, {-640, 6, -190}, {-640, -2, -90}, 12), "coast_cliff_day");
    Keep(*v.Look(*h, {-640, 6, -190}, {-640, -2, -90}, 22), "coast_cliff_night");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Along the canyon road: rock on both hands, higher than the camera, by day and by night.
TEST(RenderLandscape, CanyonRoadRunsBetweenRockWalls) {
    REQUIRE_DISPLAY(h);
    if (!World().SceneExists("Canyon")) GTEST_SKIP() << "there is no Canyon scene";
    MapView v;
    std::string why;
    ASSERT_TRUE(v.Open(*h, "Canyon", &why)) << why;
    LogCapture log;
    // Road points 9 and 11 of the winding road (x = 120 sin(3 pi t), z = 1200 t - 600).
    auto road = [](int i) {
        const float t = i / 40.0f;
        return Vec3{std::sin(t * 3.14159265f * 3) * 120, 0, -600 + 1200 * t};
    };
    const Vec3 from = road(9) + Vec3{0, 4, 0}, at = road(11) + Vec3{0, 3, 0};
    auto day = v.Look(*h, from, at, 13);
    auto night = v.Look(*h, from, at, 22);
    Keep(*day, "canyon_road_day");
    Keep(*night, "canyon_road_night");
    const int w = day->width, ht = day->height;
    for (Box side : {Box{0, ht / 4, w / 8, ht / 2}, Box{w * 7 / 8, ht / 4, w, ht / 2}}) {
        Rgb c = Mean(*day, side);
        EXPECT_GT(c.r, c.b + 20) << "no rock at the side of the road (" << c.r << ", " << c.g << ", " << c.b << ")";
    }
    EXPECT_LT(MeanLuminance(*night, {0, 0, w, ht}), MeanLuminance(*day, {0, 0, w, ht}) * 0.6);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}
