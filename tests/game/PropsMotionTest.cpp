/*
 * Steps small scenes written as inline JSON frame by frame and compares what moved, turned, faded
 * or vanished with values worked out from the scene's own numbers. The expected values rest on 60
 * frames making one second of game time. Tests with several starting states build a fresh world
 * for each case, while the others go through the fixture's world. The time scale is static and so
 * outlives a world, which is why a test that changes it sets it back to 1.
 */
#include <cmath>

#include "PropsFixture.h"
#include "engine/math/Quat.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"
#include "game/core/TheManager.h"
#include "game/props/Movers.h"
#include "game/props/Timed.h"

using eng::Quat;
using eng::Vec3;

namespace {

// Gives the angle in degrees, 0 to 180, between two unit rotations. A quaternion and its negative
// are the same rotation, hence the absolute value of the dot product. The cap at 1 keeps a
// rounding excess from making acos return NaN. Identity against a quarter turn has a dot product
// of 0.7071, whose acos is 45 degrees, doubled to 90.
float AngleBetween(Quat a, Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2 * std::acos(std::min(1.0f, d)) * 57.29578f;
}

class PropsMotionTest : public PropsFixture {};

TEST_F(PropsMotionTest, PlatformTakesHalfAgainItsMovingTimePerLegAndComesBack) {
    struct Case {
        float movingTime;
        Vec3 distance;
    };
    // The parent is yawed by 90 degrees, so the second case, which moves along x and z, would end
    // elsewhere if the platform moved along the world's axes. The first moves along y, which that
    // yaw leaves alone.
    for (Case c : {Case{2, {0, 4, 0}}, Case{1, {6, 0, -2}}}) {
        SCOPED_TRACE(c.movingTime);
        eng::World w;
        eng::UISystem::Ensure(w);
        std::string error;
        auto trees = eng::ReadObjectsFromText(w,
                                              R"([{"name": "Base", "position": [10, 0, 0], "rotation": [0, 90, 0],
            "children": [{"name": "Platform", "position": [1, 2, 3],
            "components": [{"type": "PlatformMover", "movingTime": )" +
                                                  std::to_string(c.movingTime) + R"(, "moveDistance": [)" +
                                                  std::to_string(c.distance.x) + "," + std::to_string(c.distance.y) +
                                                  "," + std::to_string(c.distance.z) + R"(]}]}]}])",
                                              "t.json", &error);
        // A scene text that fails to parse stops the test here, before the result of Find is
        // dereferenced.
        ASSERT_EQ(error, "");
        w.AdoptAll(std::move(trees));
        eng::Object& p = *w.Find("Base/Platform");
        const Vec3 start{1, 2, 3};
        // One leg lasts 1.5 times movingTime: 2 s gives 180 frames and 1 s gives 90. Rounding
        // rather than truncating keeps a product just under a whole number from losing a frame.
        int leg = static_cast<int>(std::lround(c.movingTime * 1.5f * 60));
        w.RunFrames(leg / 2);
        // In-out easing is half way at half time; the move is in the parent's space.
        EXPECT_LT((p.LocalPosition() - (start + c.distance * 0.5f)).Length(), 0.05f);
        // Runs the remainder instead of a second half, so the two parts add up to the whole leg
        // even when its frame count is odd.
        w.RunFrames(leg - leg / 2);
        EXPECT_LT((p.LocalPosition() - (start + c.distance)).Length(), 0.02f);
        w.RunFrames(leg);
        EXPECT_LT((p.LocalPosition() - start).Length(), 0.02f);
    }
}

TEST_F(PropsMotionTest, HammerSwingsToItsAngleInThreeSecondsAndBack) {
    Load(R"([{"name": "Hammer", "components": [{"type": "HammerMover", "rotateZ": 50}]}])");
    eng::Object& h = Obj("Hammer");
    // 90 frames are 1.5 s, half of the swing, so half of the 50 degrees is due. Even motion would
    // cover 50 / 180, about 0.28 degrees, in a frame, and the tolerance leaves room for a frame's
    // difference.
    Frames(90);
    EXPECT_NEAR(h.EulerAngles().z, 25, 0.5f);
    Frames(90);
    EXPECT_NEAR(h.EulerAngles().z, 50, 0.2f);
    Frames(180);
    EXPECT_LT(AngleBetween(h.Rotation(), Quat::Identity()), 0.2f);
}

TEST_F(PropsMotionTest, RotatorTurnsByTheClockItsFlagsChoose) {
    struct Case {
        bool local, unscaled;
        float timeScale;
        float expectedDegrees;  // over one second of frames at 30 degrees per second
    };
    // Either flag frees the turning from the time scale: at scale 0.5 the plain rotator makes 15
    // degrees, while the local one still makes 30.
    const Case cases[] = {
        {false, false, 1, 30}, {false, false, 0, 0},     {true, false, 0, 30},
        {false, true, 0, 30},  {false, false, 0.5f, 15}, {true, false, 0.5f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "local " << c.local << " unscaled " << c.unscaled << " scale "
                                        << c.timeScale);
        eng::World w;
        std::string error;
        auto trees = eng::ReadObjectsFromText(w,
                                              std::string(R"([{"name": "Sign", "rotation": [0, 90, 0],
            "components": [{"type": "RotateGameObject", "rot_speed_x": 30, "local": )") +
                                                  (c.local ? "true" : "false") + R"(, "useUnscaledTime": )" +
                                                  (c.unscaled ? "true" : "false") + "}]}]",
                                              "t.json", &error);
        ASSERT_EQ(error, "");
        w.AdoptAll(std::move(trees));
        eng::Time::SetTimeScale(c.timeScale);
        eng::Object& s = *w.Find("Sign");
        // The sign starts yawed by 90 degrees because from an unturned start both orders of
        // multiplication below would give the same rotation, and the local flag could not be told
        // apart.
        Quat before = s.Rotation();
        w.RunFrames(60);
        // Set back before the checks, so the next case builds its world at normal speed.
        eng::Time::SetTimeScale(1);
        Quat turn = Quat::AngleAxis(c.expectedDegrees, Vec3::Right());
        // About its own x axis when local, about the world's x axis otherwise.
        Quat expected = c.local ? before * turn : turn * before;
        EXPECT_LT(AngleBetween(s.Rotation(), expected), 0.05f);
    }
}

TEST_F(PropsMotionTest, TurnersFollowThePhysicsSteps) {
    Load(R"([{"name": "Dish", "components": [{"type": "BasicTurner", "speed": 2}]},
             {"name": "Wheel", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true},
                 {"type": "RigidbodyRotator", "rb": "@/Wheel", "velocity": [0, 100, 0]}]}])");
    Frames(60);
    eng::Time::SetTimeScale(0);
    Frames(30);  // no physics steps while paused
    eng::Time::SetTimeScale(1);
    // The number of steps is read from the physics clock, not assumed from the frame count, so the
    // expected angles hold for any step length.
    double steps = std::round(world.Clock().fixedTime / world.Clock().fixedDeltaTime);
    // Guards against a pass with hardly any physics: with no steps run, both objects would stand
    // at their expected angle of zero.
    ASSERT_GT(steps, 45);
    // The speed counts per step, not per second: 50 steps at speed 2 would turn the dish by 100
    // degrees.
    EXPECT_LT(AngleBetween(Obj("Dish").Rotation(), Quat::AngleAxis(float(2 * steps), Vec3::Right())), 0.1f);
    // 70 % of the asked speed; the kinematic body lags its target by up to one step.
    float turned = float(100 * 0.7 * world.Clock().fixedDeltaTime);
    float yaw = AngleBetween(Obj("Wheel").Rotation(), Quat::Identity());
    // With a step of 0.02 s, for instance, the wheel turns 100 * 0.7 * 0.02 = 1.4 degrees a step.
    // The tolerance is one such step plus 1 % for rounding.
    EXPECT_NEAR(yaw, float(turned * steps), turned * 1.01f);
    EXPECT_GT(yaw, 30);
}

TEST_F(PropsMotionTest, FadeOutRemovesItsObjectAtTheFirstFrameBelowZero) {
    Load(R"([{"name": "UIRoot", "components": [{"type": "UIRoot"}], "children": [
               {"name": "Popup", "components": [{"type": "Label", "text": "NICE"},
                  {"type": "StartAlphaFaderUpdate", "duration": 1, "value": 0.2}]},
               {"name": "Banner", "components": [{"type": "Sprite"},
                  {"type": "AlphaFaderClose", "duration": 0.5, "value": 0.9}]}]}])");
    auto* fader = Obj("UIRoot/Popup").GetComponent<StartAlphaFaderUpdate>();
    auto* widget = Obj("UIRoot/Popup").GetComponent<eng::Widget>();
    auto* banner = Obj("UIRoot/Banner").GetComponent<eng::Widget>();
    ASSERT_EQ(fader->value, 1);  // the scene's value is replaced when created
    int frames = 0;
    // The bound ends the loop if the popup is never removed; frames is then 120 and fails the
    // upper limit below.
    for (; frames < 120; ++frames) {
        // Read before the frame runs, because the frame may destroy the popup together with its
        // fader and widget. After that neither pointer may be used, so the loop breaks at once.
        float value = fader->value;
        Frames(1);
        if (!world.Find("UIRoot/Popup")) {
            EXPECT_LT(value - 1.0f / 60, 0);  // this frame took it below zero
            break;
        }
        EXPECT_NEAR(widget->color.a, fader->value, 1e-6f);
        EXPECT_GE(fader->value, 0);
        // Index 14 is the fifteenth frame: 0.25 s of the banner's 0.5 s fade, so its alpha is
        // half.
        if (frames == 14) {
            EXPECT_NEAR(banner->color.a, 0.5f, 0.01f);  // a fade-in from 0, not from the scene's 0.9
        }
    }
    // Falling by 1/60 a frame from 1 reaches zero after about 60 frames. Float rounding decides
    // which frame first goes below it, hence the range.
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
    EXPECT_EQ(banner->color.a, 1);  // capped
}

TEST_F(PropsMotionTest, TimedDestroyersCountGameTime) {
    Load(R"([{"name": "Smoke", "components": [{"type": "TimedDestroyer", "time": 1}]},
             {"name": "Sparks", "components": [{"type": "TimedDestroyerMultiple", "time": 0.5, "i": 3}]}])");
    // 20 frames use up 0.33 s, less than either object's time.
    Frames(20);
    eng::Time::SetTimeScale(0);
    Frames(120);  // paused: nothing runs out
    EXPECT_NE(world.Find("Sparks"), nullptr);
    eng::Time::SetTimeScale(1);
    // 32 unpaused frames make 0.53 s, past the 0.5 s of the sparks but well short of the smoke's 1
    // s.
    Frames(12);
    EXPECT_EQ(world.Find("Sparks"), nullptr);
    EXPECT_NE(world.Find("Smoke"), nullptr);
    // 62 unpaused frames make 1.03 s.
    Frames(30);
    EXPECT_EQ(world.Find("Smoke"), nullptr);
}

TEST_F(PropsMotionTest, SliderEmptiesInItsTime) {
    Load(R"([{"name": "UIRoot", "components": [{"type": "UIRoot"}], "children": [
               {"name": "Double", "components": [{"type": "Widget"}, {"type": "Slider", "value": 1},
                  {"type": "SliderDecreaseValueOverTime", "slider": "@/UIRoot/Double", "time": 2}]}]}])");
    auto* slider = Obj("UIRoot/Double").GetComponent<eng::Slider>();
    Frames(60);
    EXPECT_NEAR(slider->value, 0.5f, 0.01f);
    // 150 frames are 2.5 s, half a second more than the slider needs; the exact zero shows that it
    // stops there and does not go negative.
    Frames(90);
    EXPECT_EQ(slider->value, 0);
}

TEST_F(PropsMotionTest, DetailShowsOnlyNearTheGameplayCamera) {
    Load(R"([{"name": "Cam", "components": [{"type": "Camera"}]},
             {"name": "Tower", "position": [0, 0, 100], "components": [
                 {"type": "DistanceDisableObject", "distance": 50, "objectToDisable": "@/Tower/Lights"}],
              "children": [{"name": "Lights"}]}])");
    eng::Object& lights = Obj("Tower/Lights");
    Frames(2);
    EXPECT_TRUE(lights.ActiveSelf());  // no gameplay camera yet: left alone
    TheManager::rig.mainGamePlayCam = Obj("Cam").GetComponent<eng::Camera>();
    struct Case {
        float z;
        bool active;
    };
    // The tower stands at z = 100, so the distances are 100, 40, 50.1, 49 and exactly 50, which
    // already counts as too far. Each case expects the opposite of the state before it, so a
    // component that does nothing cannot pass.
    for (Case c : {Case{0, false}, Case{60, true}, Case{49.9f, false}, Case{149, true}, Case{150, false}}) {
        Obj("Cam").SetPosition({0, 0, c.z});
        Frames(1);
        EXPECT_EQ(lights.ActiveSelf(), c.active) << c.z;
    }
}

}  // namespace
