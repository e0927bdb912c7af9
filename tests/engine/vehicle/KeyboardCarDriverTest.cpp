/*
 * Feeds key states into Input and checks what they do to the car's controller in the loaded test
 * track. Input is static state shared between tests, so it is reset before the scene loads and
 * again after each test; a key left down would otherwise carry over. Keys have to be set before
 * Frames, which steps the world and then closes the input frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/KeyboardCarDriver.h"
#include "engine/vehicle/VehicleController.h"

using namespace eng;

namespace {

// The test track's keyboard: the car answers the keys the desktop player feeds in.
class KeyboardCarDriverTest : public ::testing::Test {
   protected:
    void SetUp() override {
        Input::Reset();
        ASSERT_TRUE(world.LoadSceneNow("TestTrack"));
        vc = world.FindComponent<VehicleController>();
        ASSERT_TRUE(vc && world.FindComponent<KeyboardCarDriver>());
        Frames(30);
    }
    void TearDown() override {
        Input::Reset();
        EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The step comes before EndFrame, so the world sees a key change before the input
            // frame that holds it is closed.
            world.Step(1 / 60.f);
            Input::EndFrame();
        }
    }
    // The key goes up after the last frame, so no step has seen the release when Press returns.
    // With two calls in a row, the first release and the second press reach the same step.
    void Press(const char* key, int frames) {
        Input::SetKey(key, true);
        Frames(frames);
        Input::SetKey(key, false);
    }

    World world;
    LogCapture capture;
    VehicleController* vc = nullptr;
};

TEST_F(KeyboardCarDriverTest, KeysDriveSteerAndPullTheHandbrake) {
    Input::SetKey("up", true);
    Frames(3);
    EXPECT_GT(vc->gasInput, 0);
    EXPECT_LT(vc->gasInput, 1) << "the pedal ramps";
    Frames(120);
    EXPECT_FLOAT_EQ(vc->gasInput, 1);
    EXPECT_GT(vc->speed, 30);
    Input::SetKey("d", true);
    Frames(30);
    EXPECT_GT(vc->steerInput, 0.9f);
    Input::SetKey("d", false);
    Frames(30);
    EXPECT_FLOAT_EQ(vc->steerInput, 0);
    Input::SetKey("left shift", true);
    Frames(1);
    // The boost input rests at 1, not 0, and left shift holds it at 2.
    EXPECT_FLOAT_EQ(vc->boostInput, 2);
    Input::SetKey("left shift", false);
    Frames(1);
    EXPECT_FLOAT_EQ(vc->boostInput, 1);

    // The handbrake turns drift mode on; it ends a second after the car stops sliding.
    Input::SetKey("space", true);
    Frames(2);
    EXPECT_FLOAT_EQ(vc->handbrakeInput, 1);
    EXPECT_TRUE(vc->driftMode);
    Input::SetKey("space", false);
    Input::SetKey("up", false);
    Frames(2);
    EXPECT_FLOAT_EQ(vc->handbrakeInput, 0);
    EXPECT_TRUE(vc->driftMode);
    // Three seconds: time for the slide to end plus the second that drift mode lasts beyond it.
    Frames(180);
    EXPECT_FALSE(vc->drifting);
    EXPECT_FALSE(vc->driftMode);
}

TEST_F(KeyboardCarDriverTest, KeysResetRepairAndSwitchTheAids) {
    Object& car = vc->GetObject();
    // The heading of 45 degrees is there to show that the reset rights the car without turning it
    // to face another way.
    car.SetEulerAngles({0, 45, 170});  // on its roof
    Press("r", 1);
    EXPECT_NEAR(car.Up().y, 1, 1e-4f);
    EXPECT_NEAR(car.EulerAngles().y, 45, 0.01f);
    // The starting values come from the scene, so the test compares against them instead of
    // assuming on or off.
    bool abs = vc->ABS, esp = vc->ESP;
    Press("1", 1);
    Press("2", 1);
    EXPECT_NE(vc->ABS, abs);
    EXPECT_NE(vc->ESP, esp);
    EXPECT_EQ(vc->TCS, vc->ESP);
    Press("t", 1);
    EXPECT_TRUE(vc->repairNow);
    Frames(1);
    EXPECT_FALSE(vc->repairNow) << "nothing to repair: the request is answered at once";
    // Manual gears once M has turned the automatic gearbox off.
    Press("m", 1);
    EXPECT_FALSE(vc->automaticGear);
    Press("e", 1);
    // Half a second, to let the gear change finish before the gear is read.
    Frames(30);
    EXPECT_EQ(vc->currentGear, 1);
    Press("q", 1);
    Frames(30);
    EXPECT_EQ(vc->currentGear, 0);
}

}  // namespace
