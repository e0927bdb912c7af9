/*
 * Drives a car built from JSON over flat ground and checks its steering, gearbox, speed readings
 * and driver camera, then how the player's inputs are merged and ramped. The helper loads the
 * scene and lets the car settle before a test sends it input. Loops that build a new car first
 * destroy the old objects and run a frame, because everything is looked up by name. Keys and axes
 * are static state in Input, so their values carry over from one step to the next until changed.
 */
#include <algorithm>
#include <cmath>

#include "RaceFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "game/race/CarControl.h"
#include "game/race/CarEngine.h"

using namespace eng;

namespace {

// A flat ground and one race car on four wheels, its origin on the ground.
std::string CarScene(bool player, const std::string& extra = "") {
    // Builds the wheels in the order front right, front left, rear right, rear left, the same
    // order as the engine's collider list below. The tests rely on it when they treat wheels 0 and
    // 1 as the steered ones.
    std::string wheels;
    const char* names[] = {"FR", "FL", "RR", "RL"};
    const float xs[] = {0.84f, -0.84f, 0.84f, -0.84f}, zs[] = {1.36f, 1.36f, -1.32f, -1.32f};
    for (int k = 0; k < 4; ++k) {
        if (k) wheels += ",";
        wheels += std::string(R"({"name": ")") + names[k] + R"(", "position": [)" + std::to_string(xs[k]) + ", 0.39, " +
                  std::to_string(zs[k]) + R"(], "components": [{"type": "WheelCollider", "radius": 0.34}]})";
    }
    // The ground box is 1 high and centred at -0.5, so its top lies at y = 0. The extra text is
    // placed after the engine's last field and must therefore begin with a comma, as in: ,
    // "_gearRatios": [3, 3, 3].
    return std::string(R"([
      {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [4000, 1, 4000]}]},
      {"name": "Car", "components": [
        {"type": "Rigidbody", "mass": 1150},
        {"type": "BoxCollider", "center": [0, 0.68, 0], "size": [1.84, 0.62, 4.3]},
        {"type": "CarEngine", "_isPlayer": )") +
           (player ? "true" : "false") + R"(, "_suspensionRange": 0.1, "_suspensionSpringFront": 42000,
         "_suspensionSpringRear": 38000, "_suspensionDamper": 4200,
         "_engineTorqueCurve": [[1000, 200], [4000, 300], [5500, 260]],
         "_wheelColliders": ["@/Car/Wheels/FR", "@/Car/Wheels/FL", "@/Car/Wheels/RR", "@/Car/Wheels/RL"])" +
           extra + R"(}],
       "children": [{"name": "Wheels", "children": [)" +
           wheels + "]}]}]";
}

class RaceCarTest : public RaceFixture {
   protected:
    // The returned pointer is valid only until the object named Car is destroyed, so each case
    // fetches a new one.
    CarEngine* Car(bool player, const std::string& extra = "") {
        Load(CarScene(player, extra));
        Frames(30);  // settles on its springs
        return Get<CarEngine>("Car");
    }
    Rigidbody* Body() { return Get<Rigidbody>("Car"); }
};

TEST_F(RaceCarTest, PlayerSteeringNarrowsWithSpeedAndComputerCarsKeepFullLock) {
    struct Case {
        bool player;
        float mph;
        float limit;
    } cases[] = {
        {true, 0, 30},   {true, 5, 30},  {true, 10, 30},  {true, 20, 15},
        {true, 40, 7.5}, {false, 0, 30}, {false, 20, 30}, {false, 60, 30},
    };
    // The player's limits fit 30 degrees up to 10 mph and 300 / mph beyond: 15 at 20 mph and 7.5
    // at 40. A computer car keeps 30 even at 60 mph.
    for (const auto& k : cases) {
        CarEngine* car = Car(k.player);
        ASSERT_NE(car, nullptr);
        // Converts to metres per second along z, the car's forward axis: 20 mph is about 8.94. No
        // frame runs before the input is sent, so drag and friction cannot change the speed first.
        Body()->SetVelocity({0, 0, k.mph / 2.2369363f});
        car->GetInput(1, 0, 0, 0);
        auto w = car->Wheels();
        EXPECT_NEAR(w[0]->steerAngle, k.limit, 0.05f) << (k.player ? "player" : "computer") << " at " << k.mph;
        EXPECT_NEAR(w[1]->steerAngle, k.limit, 0.05f);
        EXPECT_EQ(w[2]->steerAngle, 0);
        car->GetInput(-2, 0, 0, 0);  // beyond full lock is full lock
        EXPECT_NEAR(w[0]->steerAngle, -k.limit, 0.05f);
        // The next case loads objects with the same names, so both must be gone before it looks
        // them up.
        world.Destroy(world.Find("Car"));
        world.Destroy(world.Find("Ground"));
        Frames(1);
    }
}

TEST_F(RaceCarTest, ACarHeldOnTheGridSteersAndRevsButDoesNotMove) {
    CarEngine* car = Car(true);
    car->_start = false;
    const Vec3 start = Get<Rigidbody>("Car")->GetObject().Position();
    // Two seconds of throttle, long enough for a car that is not held to move visibly.
    for (int step = 0; step < 120; ++step) {
        car->GetInput(0.5f, 0.8f, 0.8f, 0);
        Frames(1);
    }
    auto w = car->Wheels();
    // Half input at a standstill is half of the 30 degree lock.
    EXPECT_NEAR(w[0]->steerAngle, 15, 1e-3f);
    // While the car is held, the revolutions follow the throttle directly: 0.8 * 4500 = 3600.
    EXPECT_NEAR(car->GetCurrentRPM(), 0.8f * 4500, 1e-2f);
    for (auto* x : w) EXPECT_EQ(x->motorTorque, 0);
    EXPECT_LT(Distance(world.Find("Car")->Position(), start), 0.02f);

    // Released, the same input drives it away.
    car->_start = true;
    for (int step = 0; step < 120; ++step) {
        car->GetInput(0, 1, 1, 0);
        Frames(1);
    }
    EXPECT_GT(w[0]->motorTorque, 0);
    // Motion is measured from the position on the grid, which the held phase left within 0.02.
    EXPECT_GT(world.Find("Car")->Position().z - start.z, 3);
    EXPECT_GT(car->GetCurrentKPH(), 10);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RaceCarTest, AutomaticGearboxNeverPassesTheSixthNorTheLastRatio) {
    // Short equal ratios keep the revolutions high, so every step asks for the next gear up.
    struct Case {
        const char* ratios;
        // Gears count from 0, so the top one is the smaller of 5 and the number of ratios minus
        // one: eight ratios still stop at 5, and three stop at 2.
        int top;
    } cases[] = {{"[3, 3, 3, 3, 3, 3]", 5}, {"[3, 3, 3, 3, 3, 3, 3, 3]", 5}, {"[3, 3, 3]", 2}};
    for (const auto& k : cases) {
        CarEngine* car = Car(true, std::string(R"(, "_gearRatios": )") + k.ratios);
        int highest = 0;
        for (int step = 0; step < 900; ++step) {
            car->GetInput(0, 1, 1, 0);
            Frames(1);
            // Keeps the highest gear seen in the 15 seconds and not the last one, so that even a
            // single frame beyond the limit is caught.
            highest = std::max(highest, car->GetCurrentGear());
        }
        EXPECT_EQ(highest, k.top) << k.ratios;
        world.Destroy(world.Find("Car"));
        world.Destroy(world.Find("Ground"));
        Frames(1);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RaceCarTest, SpeedReadingsAreTrueUnitConversions) {
    CarEngine* car = Car(true);
    // The first three readings are signed and take only the forward part of the velocity; the last
    // is the length of the whole vector in mph. For (6, 0, 8) the forward part is 8 m/s, or 28.8
    // km/h, while the length is 10 m/s, or 22.37 mph.
    struct Case {
        Vec3 velocity;
        float mps, kph, mph, current;
    } cases[] = {
        {{0, 0, 10}, 10, 36, 22.369363f, 22.369363f},
        {{0, 0, -10}, -10, -36, -22.369363f, 22.369363f},
        {{6, 0, 8}, 8, 28.8f, 17.8954904f, 22.369363f},
    };
    for (const auto& k : cases) {
        // The readings follow without a frame between, so physics cannot alter the velocity that
        // was set.
        Body()->SetVelocity(k.velocity);
        EXPECT_NEAR(car->GetCurrentMPS(), k.mps, 1e-3f);
        EXPECT_NEAR(car->GetCurrentKPH(), k.kph, 1e-3f);
        EXPECT_NEAR(car->GetCurrentMPH(), k.mph, 1e-3f);
        EXPECT_NEAR(car->CurrentSpeed(), k.current, 1e-3f);
    }
}

TEST_F(RaceCarTest, DriverCameraWidensWithSpeedUpToFifty) {
    struct Case {
        float fov, mph, expected;
    } cases[] = {{40, 0, 40}, {40, 5, 45}, {40, 30, 50}, {60, 0, 50}, {60, 20, 50}};
    // The expected view is the starting angle plus the speed in mph, capped at 50: 40 + 5 gives
    // 45, and 40 + 30 gives 50. The cap also narrows a camera that starts at 60, even at rest.
    for (const auto& k : cases) {
        Load(CarScene(true));
        Load(std::string(R"([{"name": "Eye", "position": [0, 1.1, 0]},
            {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": )") +
             std::to_string(k.fov) + R"(}, {"type": "DriverCam", "_car": "@/Car", "_target": "@/Eye"}]}])");
        Frames(2);
        Body()->SetVelocity({0, 0, k.mph / 2.2369363f});
        // Called directly so that the camera reads exactly the speed just set; a whole frame would
        // let physics change it first.
        Get<DriverCam>("Cam")->FixedUpdate();
        EXPECT_NEAR(Get<Camera>("Cam")->fieldOfView, k.expected, 1e-3f) << k.fov << " at " << k.mph;
        for (const char* n : {"Car", "Ground", "Eye", "Cam"}) world.Destroy(world.Find(n));
        Frames(1);
    }
}

}  // namespace

namespace {

TEST_F(RaceCarTest, PlayerInputsComeFromAxesKeysTriggersAndOnScreenControls) {
    Load(R"([{"name": "Gas", "components": [{"type": "Button"}]}, {"name": "Brake", "components": [{"type": "Button"}]},
      {"name": "Left", "components": [{"type": "Button"}]}, {"name": "Right", "components": [{"type": "Button"}]},
      {"name": "Player", "components": [{"type": "CarControl", "gasButton": "@/Gas", "brakeButton": "@/Brake",
        "leftButton": "@/Left", "rightButton": "@/Right"}]}])");
    auto* control = Get<CarControl>("Player");
    ASSERT_NE(control, nullptr);
    struct Case {
        const char* what;
        float stickX, stickY, gas, brake;
        const char* key;
        const char* button;
        float horizontal, vertical, jump;
    } cases[] = {
        {"nothing", 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0},
        {"stick", 0.4f, -0.3f, 0, 0, nullptr, nullptr, 0.4f, -0.3f, 0},
        {"right trigger", 0, 0, 0.7f, 0, nullptr, nullptr, 0, 0.7f, 0},
        {"left trigger", 0, 0, 0, 0.6f, nullptr, nullptr, 0, -0.6f, 0},
        {"up key", 0, 0, 0, 0, "up", nullptr, 0, 1, 0},
        {"a key", 0, 0, 0, 0, "a", nullptr, -1, 0, 0},
        {"space", 0, 0, 0, 0, "space", nullptr, 0, 0, 1},
        {"gas pedal", 0, 0, 0, 0, nullptr, "Gas", 0, 1, 0},
        {"brake pedal", 0, 0, 0, 0, nullptr, "Brake", 0, -1, 0},
        {"left arrow", 0, 0, 0, 0, nullptr, "Left", -1, 0, 0},
        {"right arrow and stick", 0.8f, 0, 0, 0, nullptr, "Right", 1, 0, 0},
        {"pedal and key together", 0, 0, 0, 0, "w", "Gas", 0, 1, 0},
    };
    // Sources for one direction add up to no more than full input: the stick at 0.8 with the right
    // arrow gives 1, and a pedal together with its key gives 1, not 2.
    for (const auto& k : cases) {
        // Releases the key held by the previous case, which would otherwise count in this one as
        // well.
        Input::Reset();
        Input::SetAxis("Horizontal", k.stickX);
        Input::SetAxis("Vertical", k.stickY);
        Input::SetAxis("Gas", k.gas);
        Input::SetAxis("Brake", k.brake);
        if (k.key) Input::SetKey(k.key, true);
        // Every button is set in every case, so the one pressed before is released. The null test
        // comes first because comparing a string with a null pointer is undefined.
        for (const char* b : {"Gas", "Brake", "Left", "Right"})
            Get<Button>(b)->pressed = k.button && std::string(b) == k.button;
        EXPECT_NEAR(control->Horizontal(), k.horizontal, 1e-5f) << k.what;
        EXPECT_NEAR(control->Vertical(), k.vertical, 1e-5f) << k.what;
        EXPECT_NEAR(control->Jump(), k.jump, 1e-5f) << k.what;
    }
}

}  // namespace

namespace {

// The keys ramp the steering in and out as the free-roam arrows do; the stick is analog.
TEST_F(RaceCarTest, KeysRampTheSteeringAndTheStickGoesStraightThrough) {
    CarEngine* car = Car(true);
    auto* control = car->GetObject().AddComponent<CarControl>();
    struct Step {
        const char* key;  // held during the step
        float stick;
        int frames;
        float lo, hi;  // the steering sent after it
    } steps[] = {
        {"right", 0, 6, 0.15f, 0.25f},  // 0.1 s at 2 per second
        {"right", 0, 30, 0.99f, 1.0f},  // full after half a second
        {nullptr, 0, 6, 0.45f, 0.55f},  // falls at 5 per second
        {nullptr, 0, 12, 0.0f, 0.0f},      {"a", 0, 12, -0.45f, -0.35f}, {nullptr, 0, 30, 0.0f, 0.0f},
        {nullptr, 0.4f, 3, 0.4f, 0.4f},  // the stick at once, and as far as it is pushed
        {nullptr, -0.7f, 3, -0.7f, -0.7f},
    };
    // The steps run on from each other. Six frames at 2 per second give 0.2 and thirty more reach
    // 1. Released, six frames at 5 per second fall to 0.5 and twelve more end at exactly 0,
    // without crossing to the other side. The left key then builds up to -0.4 in twelve frames.
    for (const auto& s : steps) {
        if (s.key) Input::SetKey(s.key, true);
        Input::SetAxis("Horizontal", s.stick);
        Frames(s.frames);
        // Let go only after the step's frames have run. No frame follows before the checks, so
        // they still see the steering as it was with the key held.
        if (s.key) Input::SetKey(s.key, false);
        // The small slack covers float rounding, which matters where both bounds are the same
        // number, as for the stick.
        EXPECT_GE(control->steerInput, s.lo - 1e-4f) << (s.key ? s.key : "-") << " " << s.stick;
        EXPECT_LE(control->steerInput, s.hi + 1e-4f) << (s.key ? s.key : "-") << " " << s.stick;
    }
}

}  // namespace
