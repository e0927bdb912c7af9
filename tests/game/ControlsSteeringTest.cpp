// Key and arrow steering as the road feels it: a short tap at town speeds moves the car over by
// about a lane, and full lock at walking pace still turns it round inside a two-lane street.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/game/ControlsFixture.h"

namespace {

// The city's streets: 16 m kerb to kerb, one lane each way with its centre 3.6 m off the middle.
constexpr float kStreetHalfWidth = 8;
constexpr float kLaneOffset = 3.6f;
constexpr float kHalfCarWidth = 0.95f;

struct Tap {
    float kmh;
    float sensitivity;  // the arrows' rise per second: the default and the slider's top
    bool laneSized;     // the default rise: a lane exactly
};

class ControlsSteering : public ControlsFixture {
   protected:
    // The gas pedal held just so, as a player feathering it keeps a steady speed.
    void Cruise(float kmh) {
        gas->direction = 0;
        gas->input = std::clamp((kmh - Kmh()) * 0.25f + 0.25f, 0.0f, 1.0f);
    }
    void ReachSpeed(float kmh) {
        for (int i = 0; i < 60 * 30 && Kmh() < kmh - 0.5f; ++i) {
            Cruise(kmh + 5);
            Frames(1);
        }
        // Settled: straight, at the speed, the wheels centred.
        for (int i = 0; i < 90; ++i) {
            Cruise(kmh);
            Frames(1);
        }
    }
    float Heading() const {
        eng::Vec3 f = car->Forward();
        return std::atan2(f.x, f.z) * eng::Rad2Deg;
    }
};

class ControlsSteeringTest : public ControlsSteering, public ::testing::WithParamInterface<Tap> {};

}  // namespace

TEST_P(ControlsSteeringTest, AShortArrowTapAtTownSpeedsIsALaneChange) {
    const Tap c = GetParam();
    TheManager::controls.arrowSensitivity = c.sensitivity;
    ReachSpeed(c.kmh);
    const float x0 = car->Position().x, heading0 = Heading();
    // Left for 0.4 s, then the same tap right once the car has moved over: a lane change from
    // the right-hand lane into the other.
    float leftmost = 0, rightmost = 0;
    Down(left);
    for (int f = 1; f <= 180; ++f) {
        Cruise(c.kmh);
        Frames(1);
        if (f == 24) Up(left);
        if (f == 60) Down(right);
        if (f == 84) Up(right);
        leftmost = std::max(leftmost, x0 - car->Position().x);
        rightmost = std::max(rightmost, car->Position().x - x0);
    }
    const float moved = x0 - car->Position().x;
    const float turned = std::remainder(Heading() - heading0, 360.0f);
    std::printf("%.0f km/h, %.1f/s: moved %.2f m, leftmost %.2f m, heading %.1f deg\n", c.kmh, c.sensitivity, moved,
                leftmost, turned);
    EXPECT_GE(moved, 2.5f);
    // The quickest arrows step a little further, but not two lanes.
    EXPECT_LE(moved, c.laneSized ? 4.0f : 5.0f);
    // From the middle of the right-hand lane the car stays on the street.
    EXPECT_LT(leftmost, kLaneOffset + kStreetHalfWidth - kHalfCarWidth);
    EXPECT_LT(rightmost, kStreetHalfWidth - kLaneOffset - kHalfCarWidth);
    EXPECT_LT(std::fabs(turned), 8) << "straight again after the counter-tap";
}

INSTANTIATE_TEST_SUITE_P(TownSpeeds, ControlsSteeringTest,
                         ::testing::Values(Tap{30, 2, true}, Tap{60, 2, true}, Tap{30, 3.5f, false},
                                           Tap{60, 3.5f, false}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.kmh)) + "kmh_rise" +
                                    std::to_string(static_cast<int>(info.param.sensitivity * 10));
                         });

TEST_F(ControlsSteering, FullLockAtWalkingPaceTurnsTheCarRoundInATwoLaneStreet) {
    ReachSpeed(10);
    const float x0 = car->Position().x, heading0 = Heading();
    float leftmost = 0, rightmost = 0, turned = 0;
    Down(left);
    for (int f = 0; f < 60 * 20 && std::fabs(turned) < 180; ++f) {
        Cruise(10);
        Frames(1);
        leftmost = std::max(leftmost, x0 - car->Position().x);
        rightmost = std::max(rightmost, car->Position().x - x0);
        float now = std::remainder(Heading() - heading0, 360.0f);
        // Unwrapped, so that the half turn is seen however it is reached.
        turned += std::remainder(now - std::remainder(turned, 360.0f), 360.0f);
    }
    Up(left);
    std::printf("U-turn: turned %.0f deg, leftmost %.2f m, rightmost %.2f m\n", turned, leftmost, rightmost);
    EXPECT_LE(turned, -180) << "the car turned round to the left";
    // The car's centre stays far enough from both kerbs for its half width.
    EXPECT_LT(leftmost, kLaneOffset + kStreetHalfWidth - kHalfCarWidth);
    EXPECT_LT(rightmost, kStreetHalfWidth - kLaneOffset - kHalfCarWidth);
}
