/*
 * Opens the city scene at chosen hours and checks the headlights and how bright the road is. One
 * test draws a frame at noon and another at 22:00, then compares the light on the road ahead. The
 * other steps the world without drawing and plays the pause menu's headlight button against
 * changes of the hour. Both reach the hour and the lamps through the shared TheManager, so
 * CityDrive::Open has to run first: it resets the game state and loads the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CityDrive.h"
#include "RenderHarness.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/math/Mat4.h"
#include "engine/render/Renderers.h"
#include "engine/store/SettingsStore.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/flow/SceneFlow.h"
#include "game/freeroam/DrivePause.h"

using namespace eng;
using namespace rendertest;

namespace {

// Mean luminance (0..255) of the road ahead: the band of the screen from the horizon down to the
// top of the car, across the middle half of the width (the HUD keeps to the sides).
double RoadAheadBrightness(const Texture& f, const Camera& cam, Vec3 carPosition) {
    Object& co = cam.GetObject();
    Mat4 vp = Mat4::Perspective(cam.fieldOfView, float(f.width) / f.height, cam.nearClip, cam.farClip) *
              Mat4::ViewFromPose(co.Position(), co.Rotation());
    auto row = [&](Vec3 p) {
        Vec3 ndc = vp.TransformPoint(p);
        // Rows count downwards while ndc.y grows upwards, hence the minus: ndc.y 0 in a 360-row
        // frame gives row 180. The clamp may return f.height itself, because a Box leaves out its
        // far end.
        return std::clamp(static_cast<int>((0.5f - ndc.y * 0.5f) * f.height), 0, f.height);
    };
    Vec3 ahead = co.Rotation() * Vec3::Forward();
    // Dropping the pitch keeps the far point at the camera's own height, so it lands on the
    // horizon however the camera tilts; the factor 0.9 keeps it nearer than the far plane.
    ahead.y = 0;
    ahead = ahead.Normalized();
    int top = row(co.Position() + ahead * (cam.farClip * 0.9f));
    int bottom = row(carPosition + Vec3{0, 1.4f, 0});
    // If the car's top projects at or above the horizon the box is empty and the result is 0.
    return MeanLuminance(f, {f.width / 4, top, f.width * 3 / 4, bottom});
}

}  // namespace

TEST(RenderNight, TheRoadAheadAtNightIsLitWellEnoughToDriveBy) {
    REQUIRE_DISPLAY(h);
    if (!World().SceneExists("Freeroam")) GTEST_SKIP() << "there is no Freeroam scene yet";
    struct Case {
        float hour;
        double brightness = 0;
        bool headLights = false;
    } cases[] = {{12}, {22}};
    for (Case& c : cases) {
        CityDrive drive;
        std::string why;
        ASSERT_TRUE(drive.Open(*h, c.hour, &why)) << why;
        LogCapture log;
        auto f = h->Frame(drive.world, 300);  // past the start banner and fade
        Keep(*f, "night_drive_" + std::to_string(static_cast<int>(c.hour)));
        Camera* cam = Camera::Main();
        ASSERT_NE(cam, nullptr);
        c.brightness = RoadAheadBrightness(*f, *cam, drive.car->GetObject().Position());
        Object* lights = TheManager::rig.headLightsParent.Get();
        c.headLights = lights && lights->ActiveInHierarchy();
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        std::printf("road ahead at %02d:00: %.1f\n", static_cast<int>(c.hour), c.brightness);
    }
    EXPECT_FALSE(cases[0].headLights) << "the headlights are on at noon";
    EXPECT_TRUE(cases[1].headLights) << "the headlights did not come on at night";
    // This floor gives the ratio below a meaning: without it, two black frames would pass. A noon
    // value of 90 asks for at least 30 at night.
    EXPECT_GT(cases[0].brightness, 60) << "the noon frame is not a lit street";
    EXPECT_GE(cases[1].brightness, cases[0].brightness / 3)
        << "the road ahead at 22:00 is too dark to drive by: " << cases[1].brightness << " against "
        << cases[0].brightness << " at noon";
}

// The pause menu's switch wins over the automatic one until day and night change again.
TEST(RenderNight, ThePlayersHeadlightSwitchHoldsUntilDawnOrDusk) {
    REQUIRE_DISPLAY(h);
    if (!World().SceneExists("Freeroam")) GTEST_SKIP() << "there is no Freeroam scene yet";
    CityDrive drive;
    std::string why;
    ASSERT_TRUE(drive.Open(*h, 22, &why)) << why;
    LogCapture log;
    auto lit = [&] {
        Object* lights = TheManager::rig.headLightsParent.Get();
        return lights && lights->ActiveInHierarchy();
    };
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) drive.world.Step(1 / 60.f);
    };
    DrivePause* pause = drive.world.FindComponent<DrivePause>();
    ASSERT_NE(pause, nullptr);
    // A few steps let the automatic switch act on the opening hour before the button is pressed.
    run(10);
    ASSERT_TRUE(lit());
    pause->HeadLightsButton();  // off, by the player, at night
    run(60);
    EXPECT_FALSE(lit()) << "the automatic switch overrode the player's choice";
    TheManager::player.theGameHour = 12;
    run(5);
    EXPECT_FALSE(lit());
    pause->HeadLightsButton();  // on, by the player, by day
    run(60);
    EXPECT_TRUE(lit()) << "the automatic switch overrode the player's choice by day";
    TheManager::player.theGameHour = 21;
    run(5);
    EXPECT_TRUE(lit()) << "nightfall did not leave the headlights on";
    pause->HeadLightsButton();
    // The daytime stop matters: going straight from 21 to 23 would cross no dawn or dusk, and the
    // player's "off" would still hold.
    TheManager::player.theGameHour = 9;
    run(5);
    TheManager::player.theGameHour = 23;
    run(5);
    EXPECT_TRUE(lit()) << "the next nightfall did not switch the headlights on again";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}
