/*
 * Drives the car through the test track scene and checks the ramp jump, the wall crash, the
 * checkpoint and the grass hill. The tests write the pedals directly and step the world until the
 * car has passed a point or an event has come. Each such loop also has a step limit, so a car that
 * gets stuck fails a check instead of hanging the run. Two small components record trigger events
 * and crash reports for comparison afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/KeyboardCarDriver.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"

using namespace eng;

namespace {

// Counts the trigger events an object gets.
class GateLog : public Component {
   public:
    // Kept in order of arrival with the other object's name, such as "enter Car", so a comparison
    // catches repeats and wrong order as well as missing events.
    std::vector<std::string> events;
    void OnTriggerEnter(Collider* other) override { events.push_back("enter " + other->GetObject().name); }
    void OnTriggerExit(Collider* other) override { events.push_back("exit " + other->GetObject().name); }
};

class TrackCrashes : public Component {
   public:
    std::vector<float> sizes;
    void Crashed(float size) { sizes.push_back(size); }
};

}  // namespace

CARSHOP_COMPONENT(GateLog) {}
// The crash binding finds its method by the text "TrackCrashes.Crashed", so the name registered
// here must match it. GateLog registers nothing because its callbacks are virtual overrides.
CARSHOP_COMPONENT(TrackCrashes) { t.Method("Crashed", &TrackCrashes::Crashed); }

namespace {

// The test track as the desktop player opens it, driven by the test instead of the keyboard.
class TestTrackTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(world.LoadSceneNow("TestTrack"));
        vc = world.FindComponent<VehicleController>();
        ASSERT_TRUE(vc);
        rb = vc->Body();
        car = &vc->GetObject();
        // The keyboard driver writes the same inputs, so left on it would compete with the values
        // a test sets.
        world.FindComponent<KeyboardCarDriver>()->SetEnabled(false);
    }
    void TearDown() override { EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front(); }
    // Puts the car just above a marker, at rest, and gives it 30 frames to settle. Both velocities
    // are cleared because a new pose alone does not stop the body. A missing marker ends this
    // helper only, not the test that called it.
    void Place(const std::string& marker) {
        Object* m = world.Find(marker);
        ASSERT_TRUE(m) << marker;
        car->SetPositionAndRotation(m->Position() + Vec3{0, 0.05f, 0}, m->Rotation());
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        world.RunFrames(30);
    }
    float Kmh() const { return rb->Velocity().Length() * 3.6f; }

    World world;
    LogCapture capture;
    VehicleController* vc = nullptr;
    Rigidbody* rb = nullptr;
    Object* car = nullptr;
};

TEST_F(TestTrackTest, HoldsEveryPiece) {
    for (const char* name : {"Ground", "Ramp", "Wall", "Hill", "Checkpoint", "QuixCamera"})
        EXPECT_TRUE(world.Find(name)) << name;
    auto* hill = world.Find("Hill")->GetComponent<HeightFieldCollider>();
    ASSERT_TRUE(hill && hill->Valid());
    EXPECT_TRUE(hill->GetObject().GetComponent<MeshRenderer>()->mesh) << "the hill builds its own mesh";
    EXPECT_TRUE(world.Find("Checkpoint")->GetComponent<BoxCollider>()->isTrigger);
    auto* rig = world.FindComponent<VehicleCamera>();
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->playerCar.Get(), car->FindChild("c"));
    EXPECT_EQ(Camera::Main(), rig->camera.Get());
}

TEST_F(TestTrackTest, OffTheRampAllFourWheelsLeaveTheGroundAndLand) {
    world.RunFrames(60);
    vc->gasInput = 1;
    float takeOff = -1, landing = -1;
    int flying = 0, flaggedFlying = 0;
    for (int i = 0; i < 900 && landing < 0; ++i) {
        world.Step(1 / 60.f);
        int down = vc->GroundedWheels();
        // Take-off needs all wheels up beyond z = 50, so a hop earlier on the track does not count
        // as the jump.
        if (takeOff < 0 && down == 0 && car->Position().z > 50) takeOff = car->Position().z;
        // Landing needs all four wheels down; a first touch with two of them is still part of the
        // jump.
        if (takeOff >= 0 && down == 4) landing = car->Position().z;
        // The take-off step itself is counted too, because takeOff was set just above in the same
        // pass.
        if (takeOff >= 0 && landing < 0 && down == 0) {
            ++flying;
            flaggedFlying += !vc->grounded;
        }
    }
    ASSERT_GT(takeOff, 0) << "never left the ground";
    ASSERT_GT(landing, 0) << "never landed";
    EXPECT_GT(landing - takeOff, 10);
    // The controller's own flag follows a step behind the wheels: it sees them before it steps.
    EXPECT_GE(flaggedFlying, flying - 1);
    // Also gives the check before it some weight: with a single flying step, that one would pass
    // even if the flag never changed.
    EXPECT_GT(flying, 20);
    // One more step, because the flag still shows the state before the landing that ended the
    // loop.
    world.Step(1 / 60.f);
    EXPECT_TRUE(vc->grounded);
}

TEST_F(TestTrackTest, IntoTheWallExactlyOneCrashReportWithTheSpeedDrop) {
    Place("WallLane");
    auto* rec = world.CreateObject("Recorder")->AddComponent<TrackCrashes>();
    vc->onCrash.push_back({&rec->GetObject(), "TrackCrashes.Crashed"});
    vc->gasInput = 1;
    // The report comes the step after the one that stopped the car: compare with the speed just before.
    std::vector<float> speeds;
    float before = 0;
    for (int i = 0; i < 600; ++i) {
        // Taken before the step, so the last entry is the speed at which the car entered the step
        // just run.
        speeds.push_back(rb->Velocity().Length());
        world.Step(1 / 60.f);
        if (rec->sizes.empty()) continue;
        // Set once, at the first report, to the highest of the last four samples. With 19.8, 19.9,
        // 20.0 and 0.5 it gives 20.0, the speed before the impact. The min keeps the range inside
        // the list when it holds fewer than four.
        if (before == 0) before = *std::max_element(speeds.end() - std::min<size_t>(speeds.size(), 4), speeds.end());
        // The loop goes on after the first report until the car is nearly still, so a second
        // report from the same impact would be counted.
        if (Kmh() < 1) break;
    }
    ASSERT_EQ(rec->sizes.size(), 1u);
    EXPECT_GT(before, 12) << "hit the wall at speed";
    // For a hit at 20 m/s the reported size may lie between 17 and 23.
    EXPECT_NEAR(rec->sizes[0], before, before * 0.15f);
    EXPECT_EQ(vc->crashCount, 1);
    EXPECT_TRUE(vc->damaged);
    // Pushing against the wall afterwards is no new crash.
    world.RunFrames(120);
    EXPECT_EQ(rec->sizes.size(), 1u);
}

TEST_F(TestTrackTest, TheCheckpointSeesTheCarOncePerPass) {
    auto* gate = world.Find("Checkpoint")->AddComponent<GateLog>();
    auto* carLog = car->AddComponent<GateLog>();
    vc->gasInput = 0.5f;
    for (int i = 0; i < 600 && car->Position().z < 35; ++i) world.Step(1 / 60.f);
    // The whole list is compared, so a car made of several colliders must still give one enter and
    // one exit.
    EXPECT_EQ(gate->events, (std::vector<std::string>{"enter Car", "exit Car"}));
    EXPECT_EQ(carLog->events, (std::vector<std::string>{"enter Checkpoint", "exit Checkpoint"}));
}

TEST_F(TestTrackTest, TheCarClimbsTheGrassHill) {
    Object* hill = world.Find("Hill");
    // At the hill's near edge, pointed at its top.
    car->SetPositionAndRotation(hill->Position() + Vec3{0, 0.05f, -45}, Quat::Identity());
    rb->SetVelocity({});
    world.RunFrames(30);
    vc->gasInput = 0.8f;
    float top = 0;
    bool onGrass = false, offroad = false;
    for (int i = 0; i < 600 && car->Position().z < hill->Position().z + 10; ++i) {
        world.Step(1 / 60.f);
        top = std::max(top, car->Position().y);
        WheelHit hit;
        // The hit is only read once GetGroundHit has returned true; before that it holds no
        // contact.
        if (vc->Wheel(0)->Collider()->GetGroundHit(&hit) &&
            hit.collider.Get() == hill->GetComponent<HeightFieldCollider>())
            onGrass = true;
        // Latched with |=, so it is enough that the flag was set at some step of the climb.
        offroad |= vc->onOffroad;
    }
    EXPECT_TRUE(onGrass);
    EXPECT_TRUE(offroad);
    // Uses the highest point of the run, since the loop lets the car go 10 past the hill's centre
    // and it may be lower again by then.
    EXPECT_GT(top, 5);
}

}  // namespace
