/*
 * Checks two things that are kept or held back between frames: the camera that Camera::Main()
 * answers with, and the direction of the sun that a Sky drives. The camera cases each build a
 * fresh two-camera scene, ask once, apply one change and ask twice more. The sky test steps a
 * world for ten seconds and tells frames that turn the sun from those that only change its light.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderers.h"

using namespace eng;

namespace {

// The untagged camera is created first, so a lookup that went by age alone would answer with
// plain; tagged has to win by its tag, and plain is the fallback once it can't.
struct CameraScene {
    World world;
    Camera* tagged = nullptr;
    Camera* plain = nullptr;
    CameraScene() {
        Object* a = world.CreateObject("Plain");
        plain = a->AddComponent<Camera>();
        Object* b = world.CreateObject("Tagged");
        b->tag = "MainCamera";
        tagged = b->AddComponent<Camera>();
    }
};

// The expected camera is a function because it is worked out after the change, in that case's own
// scene; one case looks up a camera that the change itself created.
struct CameraChange {
    const char* name;
    std::function<void(CameraScene&)> change;
    std::function<Camera*(CameraScene&)> expected;
};

class MainCameraTest : public ::testing::TestWithParam<CameraChange> {};

// The main camera is kept between calls, so each change that can make another one main must be
// seen at the next call.
TEST_P(MainCameraTest, FollowsEveryChangeThatMovesIt) {
    CameraScene s;
    // This first call also fills the kept answer. Without it the change would come before any
    // lookup, and a stale answer could not show.
    ASSERT_EQ(Camera::Main(), s.tagged);
    GetParam().change(s);
    EXPECT_EQ(Camera::Main(), GetParam().expected(s));
    // And asked again, without a change, the same.
    EXPECT_EQ(Camera::Main(), GetParam().expected(s));
}

// The last argument turns each name into part of a test name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Changes, MainCameraTest,
    ::testing::Values(CameraChange{"TaggedDisabled", [](CameraScene& s) { s.tagged->SetEnabled(false); },
                                   [](CameraScene& s) { return s.plain; }},
                      CameraChange{"TaggedDeactivated", [](CameraScene& s) { s.tagged->GetObject().SetActive(false); },
                                   [](CameraScene& s) { return s.plain; }},
                      CameraChange{"TaggedDestroyed",
                                   [](CameraScene& s) {
                                       s.world.Destroy(&s.tagged->GetObject());
                                       s.world.Step(0.02f);
                                   },
                                   [](CameraScene& s) { return s.plain; }},
                      CameraChange{"TagTakenAway", [](CameraScene& s) { s.tagged->GetObject().tag = ""; },
                                   [](CameraScene& s) { return s.plain; }},
                      CameraChange{"PlainOneDrawsIntoATexture",
                                   [](CameraScene& s) {
                                       s.tagged->SetEnabled(false);
                                       // Makes plain the kept answer before it gets its texture;
                                       // otherwise only the disabling of tagged would be tested.
                                       Camera::Main();
                                       s.plain->targetTexture = std::make_shared<Texture>();
                                   },
                                   [](CameraScene&) { return static_cast<Camera*>(nullptr); }},
                      CameraChange{"ASecondTaggedOneTakesOver",
                                   [](CameraScene& s) {
                                       Object* o = s.world.CreateObject("Another");
                                       o->tag = "MainCamera";
                                       o->AddComponent<Camera>();
                                       // Leaves an older untagged camera and a newer tagged one to
                                       // choose from.
                                       s.tagged->SetEnabled(false);
                                   },
                                   [](CameraScene& s) { return s.world.Find("Another")->GetComponent<Camera>(); }},
                      CameraChange{"AllGone",
                                   [](CameraScene& s) {
                                       s.tagged->SetEnabled(false);
                                       s.plain->SetEnabled(false);
                                   },
                                   [](CameraScene&) { return static_cast<Camera*>(nullptr); }}),
    [](const auto& info) { return std::string(info.param.name); });

// An advancing day turns the sun in visible steps, and lights it every frame; an hour that is set
// turns it at once.
TEST(SkyTest, TheSunTurnsInVisibleStepsAndAtOnceWhenTheHourIsSet) {
    World world;
    Object* sunObject = world.CreateObject("Sun");
    Light* sun = sunObject->AddComponent<Light>();
    Sky* sky = world.CreateObject("Sky")->AddComponent<Sky>();
    sky->sun = sun;
    sky->SetHour(9);
    EXPECT_EQ(Sky::Drawn(world), sky);
    sky->advanceTime = true;
    sky->dayLengthMinutes = 24;  // an hour a minute: the sun climbs about 0.23 degrees a second
    float turns = 0, last = sunObject->EulerAngles().x, lastIntensity = sun->intensity;
    int brighter = 0;
    for (int frame = 0; frame < 600; ++frame) {
        world.Step(1 / 60.0f);
        float x = sunObject->EulerAngles().x;
        // An exact comparison works because the angle stays untouched between turns.
        if (x != last) {
            EXPECT_GE(std::fabs(x - last), 0.249f) << "frame " << frame;
            ++turns;
            last = x;
        }
        brighter += sun->intensity > lastIntensity;
        lastIntensity = sun->intensity;
    }
    EXPECT_GE(turns, 8);   // ten seconds of about 2.3 degrees
    EXPECT_LE(turns, 10);  // at a quarter degree each
    // If the light changed only with a turn, at most 10 of the 600 frames could count.
    EXPECT_GT(brighter, 500) << "the light's strength follows every frame";
    sky->SetHour(15);
    float set = sunObject->EulerAngles().x;
    // At about 13.8 degrees an hour, 0.001 hour is roughly 0.014 degrees, far below the
    // quarter-degree step, so only a set hour that skips the stepping passes.
    sky->SetHour(15.001f);
    EXPECT_NE(sunObject->EulerAngles().x, set);
    // The drawn sky follows its switch.
    sky->SetEnabled(false);
    EXPECT_EQ(Sky::Drawn(world), nullptr);
    sky->SetEnabled(true);
    EXPECT_EQ(Sky::Drawn(world), sky);
}

}  // namespace
