#include <algorithm>
#include <cmath>

#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/core/TheManager.h"
#include "tests/game/ControlsFixture.h"

TEST_F(ControlsFixture, GasRampsUpAtEightAndDownAtTenPerSecond) {
    struct Case {
        int pressedFrames, releasedFrames;
    };
    // A one-frame tap, a half press, a full press, a full press let go part way and all the way.
    const Case cases[] = {{1, 0}, {1, 1}, {4, 0}, {8, 0}, {20, 0}, {20, 3}, {20, 6}, {20, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pressedFrames << " frames held, " << c.releasedFrames << " let go");
        Down(gas);
        Frames(c.pressedFrames);
        EXPECT_TRUE(TheManager::controls.gasPressed);
        Up(gas);
        EXPECT_FALSE(TheManager::controls.gasPressed);
        Frames(c.releasedFrames);
        float up = std::min(1.0f, 8.0f * kFrame * c.pressedFrames);
        float expected = std::max(0.0f, up - 10.0f * kFrame * c.releasedFrames);
        EXPECT_NEAR(gas->input, expected, 1e-5f);
        EXPECT_FLOAT_EQ(vc->gasInput, gas->input);
        Frames(30);
        ASSERT_FLOAT_EQ(gas->input, 0);
    }
    // Full in 0.125 s, empty 0.1 s after letting go; the pedal picture swings to 40 and back.
    Down(gas);
    Frames(8);
    EXPECT_FLOAT_EQ(gas->input, 1);
    Up(gas);
    Frames(6);
    EXPECT_FLOAT_EQ(gas->input, 0);
}

TEST_F(ControlsFixture, PedalPicturesSwingOverATenthOfASecond) {
    gas->gasSpritePivot = world.CreateObject("GasPicture", &gas->GetObject());
    handBrake->handBrakeSpritePivot = world.CreateObject("LeverPicture", &handBrake->GetObject());
    Down(gas);
    Down(handBrake, 2);
    Frames(8);
    EXPECT_NEAR(gas->gasSpritePivot->LocalEulerAngles().x, 40, 0.01f);
    EXPECT_NEAR(handBrake->handBrakeSpritePivot->LocalEulerAngles().z, 330, 0.01f);
    Up(gas);
    Up(handBrake, 2);
    Frames(8);
    EXPECT_NEAR(gas->gasSpritePivot->LocalEulerAngles().x, 0, 0.01f);
    EXPECT_NEAR(handBrake->handBrakeSpritePivot->LocalEulerAngles().z, 0, 0.01f);
}

TEST_F(ControlsFixture, BrakePedalBrakesAndLightsTheBrakeLights) {
    Down(brake);
    EXPECT_FLOAT_EQ(vc->brakeInput, 1);
    EXPECT_FLOAT_EQ(TheManager::materials.brakeLightMat->GetFloat("_Intensity"), 2.0f);
    EXPECT_TRUE(TheManager::rig.brakeLensFlares->ActiveSelf());
    Up(brake);
    EXPECT_FLOAT_EQ(vc->brakeInput, 0);
    EXPECT_FLOAT_EQ(TheManager::materials.brakeLightMat->GetFloat("_Intensity"),
                    2.0f * TheManager::materials.brakeLightsOnDefaultEmmision);
    EXPECT_FALSE(TheManager::rig.brakeLensFlares->ActiveSelf());
    // Holding the gas keeps the brake flares off even if something lit them.
    TheManager::rig.brakeLensFlares->SetActive(true);
    Down(gas);
    Frames(1);
    EXPECT_FALSE(TheManager::rig.brakeLensFlares->ActiveSelf());
    Up(gas);
}

TEST_F(ControlsFixture, ArrowsRiseAtTheSensitivityFallAtGravityAndCancelOut) {
    struct Case {
        float sensitivity;
        int rightFrames, leftFrames;  // how long each is held from the same start
    };
    const Case cases[] = {{2, 10, 0}, {2, 0, 10}, {2, 20, 20}, {5, 30, 30}, {2, 60, 0}, {2, 12, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sensitivity " << c.sensitivity << ", right " << c.rightFrames << ", left "
                                        << c.leftFrames);
        TheManager::controls.arrowSensitivity = c.sensitivity;
        if (c.rightFrames) Down(right, 1);
        if (c.leftFrames) Down(left, 2);
        int longest = std::max(c.rightFrames, c.leftFrames);
        for (int f = 1; f <= longest; ++f) {
            Frames(1);
            if (f == c.rightFrames) Up(right, 1);
            if (f == c.leftFrames) Up(left, 2);
        }
        // Each side rose for its own frames, then fell at gravity for the rest.
        auto side = [&](int held) {
            float v = std::min(1.0f, c.sensitivity * kFrame * held);
            return std::max(0.0f, v - right->gravity * kFrame * (longest - held));
        };
        float r = c.rightFrames ? side(c.rightFrames) : 0, l = c.leftFrames ? side(c.leftFrames) : 0;
        EXPECT_NEAR(TheManager::controls.rightInput, r, 1e-5f);
        EXPECT_NEAR(TheManager::controls.leftInput, l, 1e-5f);
        EXPECT_NEAR(vc->steerInput, r - l, 1e-5f);
        if (c.rightFrames == c.leftFrames) {
            EXPECT_FLOAT_EQ(vc->steerInput, 0);
        }
        Frames(60);
        ASSERT_FLOAT_EQ(vc->steerInput, 0);
    }
}

TEST_F(ControlsFixture, SteeringWheelTurnsWithTheDragIgnoresTheDeadZoneAndReturnsPerFrame) {
    arrows->SetActive(false);
    wheelSet->SetActive(true);
    Frames(1);
    const eng::Vec2 c = wheel->wheelCenter;
    ASSERT_EQ(c, CentreOf(wheel));
    // Inside the dead zone: pressed up and left of the centre, dragged across it within it.
    ui->PointerDown(c + eng::Vec2{-4, -2}, 1);
    Frames(1);
    ui->PointerMove(c + eng::Vec2{4, 2}, 1);
    Frames(1);
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 0) << "the dead zone turns nothing";
    const float measured = wheel->wheelTempAngle;  // the angle last seen inside it
    EXPECT_NEAR(measured, wheel->UnsignedAngle(c + eng::Vec2{4, 2}), 1e-4f);
    // Out to the right, level with the centre: the turn starts from that last angle.
    ui->PointerMove(c + eng::Vec2{80, 0}, 1);
    Frames(1);
    EXPECT_NEAR(wheel->wheelAngle, 90 - measured, 1e-3f);
    // On round, below and right: 135 degrees from screen-up.
    ui->PointerMove(c + eng::Vec2{80, 80}, 1);
    Frames(1);
    EXPECT_NEAR(wheel->wheelAngle, 135 - measured, 1e-3f);
    Frames(1);
    EXPECT_NEAR(vc->steerInput, std::nearbyint(wheel->wheelAngle / wheel->maxAngle * 100) / 100, 1e-6f);
    EXPECT_NEAR(wheel->GetObject().LocalEulerAngles().z, 360 - wheel->wheelAngle, 1e-3f);
    // Let go: back to the middle at wheelFreeSpeed degrees a frame, whatever the frame time.
    ui->PointerUp(c + eng::Vec2{80, 80}, 1);
    EXPECT_FALSE(wheel->isHold);
    float start = wheel->wheelAngle;
    int frames = 0;
    while (wheel->wheelAngle != 0 && frames < 100) {
        world.RunFrames(1, frames % 2 ? kFrame : kFrame * 3);
        ++frames;
    }
    EXPECT_EQ(frames, static_cast<int>(std::ceil(start / wheel->wheelFreeSpeed)));
}

TEST_F(ControlsFixture, ATapOnTheWheelDoesNotLeaveItHeld) {
    arrows->SetActive(false);
    wheelSet->SetActive(true);
    wheel->wheelAngle = 100;
    Down(wheel);
    Frames(1);
    Up(wheel);
    Frames(10);
    EXPECT_FALSE(wheel->isHold);
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 0);
}

TEST_F(ControlsFixture, TheKeysTurnTheWheelWhileNoFingerIsOnIt) {
    arrows->SetActive(false);
    wheelSet->SetActive(true);
    eng::Input::SetKey("right", true);
    Frames(60);
    EXPECT_FLOAT_EQ(wheel->wheelAngle, wheel->maxAngle);
    EXPECT_FLOAT_EQ(vc->steerInput, 1);
    eng::Input::SetKey("right", false);
    eng::Input::SetKey("a", true);
    Frames(90);
    EXPECT_FLOAT_EQ(vc->steerInput, -1);
    eng::Input::SetKey("a", false);
    Frames(60);
    EXPECT_FLOAT_EQ(vc->steerInput, 0);
}

TEST_F(ControlsFixture, NitroSetsTheBoostButStartsTheEffectOnlyWithTankAndGas) {
    struct Case {
        float tank, gasInput;
        bool effect;
    };
    const Case cases[] = {{100, 1, true}, {10, 1, false}, {10.5f, 0.6f, true}, {100, 0.5f, false}, {0, 0, false}};
    TheManager::controls.extraNos = 0.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tank " << c.tank << ", gas " << c.gasInput);
        vc->NoS = c.tank;
        vc->gasInput = c.gasInput;
        TheManager::rig.lastFov = 0;
        Down(nos);
        EXPECT_TRUE(TheManager::controls.nosPressed);
        EXPECT_FLOAT_EQ(vc->boostInput, 0.25f + 1.51f);
        EXPECT_EQ(TheManager::rig.boosting, c.effect);
        EXPECT_EQ(TheManager::rig.nosLightEffectParent->ActiveSelf(), c.effect);
        EXPECT_FLOAT_EQ(TheManager::rig.lastFov, c.effect ? 63.0f : 0.0f);
        Up(nos);
        EXPECT_FALSE(TheManager::controls.nosPressed);
        EXPECT_FLOAT_EQ(vc->boostInput, 1);
        EXPECT_FALSE(TheManager::rig.boosting);
        EXPECT_FALSE(TheManager::rig.nosLightEffectParent->ActiveSelf());
    }
}

TEST_F(ControlsFixture, HandbrakeSwitchesTheDriftFrictionUnlessDriftExtremeHoldsIt) {
    eng::WheelCollider& rear = *vc->Wheel(2)->Collider();
    const eng::WheelFrictionCurve own = rear.sidewaysFriction;
    const eng::WheelFrictionCurve drift{0.4f, 1.0f, 0.5f, 0.75f, own.stiffness};
    Down(handBrake);
    EXPECT_TRUE(TheManager::player.driftMode);
    EXPECT_FLOAT_EQ(vc->handbrakeInput, 1);
    EXPECT_EQ(rear.sidewaysFriction, drift);
    Up(handBrake);
    EXPECT_FALSE(TheManager::player.driftMode) << "parked, not drifting: the lever takes drift mode with it";
    EXPECT_FLOAT_EQ(vc->handbrakeInput, 0);
    EXPECT_EQ(rear.sidewaysFriction, own);

    // Drift extreme keeps the friction where it is, both ways.
    TheManager::player.driftExtremeMode = true;
    Down(handBrake);
    EXPECT_FALSE(TheManager::player.driftMode);
    EXPECT_EQ(rear.sidewaysFriction, own);
    TheManager::player.driftMode = true;
    Up(handBrake);
    EXPECT_TRUE(TheManager::player.driftMode);
    EXPECT_FLOAT_EQ(vc->handbrakeInput, 0);
}

TEST_F(ControlsFixture, APressedOnScreenGasReachesHundredAndALongKeyboardDriftCanBeHeld) {
    // Flat out on the on-screen pedal.
    Down(gas);
    int frames = 0;
    while (Kmh() < 100 && frames < 20 * 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_GE(Kmh(), 100);
    Up(gas);
    // A handbrake flick into a right-hander on the arrows, as a keyboard gives it.
    Down(right, 2);
    Frames(15);
    Down(handBrake, 3);
    Frames(20);
    Up(handBrake, 3);
    Up(right, 2);
    Down(gas);
    // Held on the gas with short counter-steer taps on the other arrow whenever it opens past 35
    // degrees: the slide lasts.
    int drifting = 0;
    float peak = 0;
    bool leftHeld = false;
    for (int i = 0; i < 240; ++i) {
        bool wantLeft = vc->driftAngle > 35 || (leftHeld && vc->driftAngle > 30);
        if (wantLeft != leftHeld) wantLeft ? Down(left, 4) : Up(left, 4);
        leftHeld = wantLeft;
        Frames(1);
        drifting += vc->drifting;
        peak = std::max(peak, vc->driftAngle);
    }
    EXPECT_GT(drifting, 220) << "peak angle " << peak;
    EXPECT_LT(peak, 60) << "held, not spun";
    // Counter-steer held: the car straightens out and drives on.
    if (!leftHeld) Down(left, 4);
    int toStraight = 0;
    while (vc->drifting && toStraight < 180) {
        Frames(1);
        ++toStraight;
    }
    Up(left, 4);
    EXPECT_LT(toStraight, 90);
    EXPECT_GT(vc->forwardSpeed, 30);
}
