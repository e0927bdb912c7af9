/*
 * Checks where the chase camera ends up as its car moves, turns, takes off, lands or stops dead.
 * The fixture spawns car and rig from templates, gives the rig the car's child "c" to follow and
 * runs five frames, so a test starts from a chase already in place. A test then sets velocity or
 * rotation directly, runs frames and compares the rig's pose with Target(). An error logged during
 * a test fails it in TearDown.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/CameraShake.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleCameraSettings.h"
#include "engine/vehicle/VehicleController.h"

using namespace eng;

namespace {

// The test track's rig behind its car, the car floating without gravity so the test sets its motion.
class CameraRigTest : public ::testing::Test {
   protected:
    void SetUp() override {
        PhysicsWorld::Ensure(world).SetGravity({});
        car = world.Instantiate(*Load("TestTrack/StarterCar")->Root(), {0, 50, 0}, Quat::Identity());
        car->GetComponent<VehicleController>()->SetEnabled(false);
        rb = car->GetComponent<Rigidbody>();
        rig = world.Instantiate(*Load("TestTrack/QuixCamera")->Root())->GetComponent<VehicleCamera>();
        // The rig follows the child "c", not the car's root, so Target() has to measure from that
        // same child.
        rig->SetPlayerCar(car->FindChild("c"));
        world.RunFrames(5);
    }
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    void TearDown() override { EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front(); }
    // EXPECT instead of ASSERT, because ASSERT needs a function returning void. A failed load is
    // reported and the null pointer is still returned.
    std::shared_ptr<Template> Load(const std::string& path) {
        auto t = world.GetResources().Load<Template>(path);
        EXPECT_TRUE(t) << path;
        return t;
    }
    Vec3 Target() const { return car->FindChild("c")->Position(); }
    // Leaves y out, so the rig's height above the car does not count towards the chase distance.
    float HorizontalDistance() const {
        Vec3 d = rig->GetObject().Position() - Target();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    // Heading of the rig seen from above, in degrees.
    float RigYaw() const {
        // With x first and z second, facing +z gives 0 and facing +x gives 90: a forward of (1, 0,
        // 0) is atan2(1, 0), a quarter turn.
        Vec3 f = rig->GetObject().Forward();
        return std::atan2(f.x, f.z) * Rad2Deg;
    }

    World world;
    // Declared after the world, so it is built once the world exists and destroyed before it.
    LogCapture capture;
    Object* car = nullptr;
    Rigidbody* rb = nullptr;
    VehicleCamera* rig = nullptr;
};

TEST_F(CameraRigTest, ChasesTheCarAtItsDistanceAndHeight) {
    auto* settings = car->GetComponent<VehicleCameraSettings>();
    EXPECT_FLOAT_EQ(rig->chaseDistance, settings->distance) << "the car's own view settings";
    EXPECT_FLOAT_EQ(rig->chaseHeight, settings->height);
    EXPECT_NEAR(HorizontalDistance(), rig->chaseDistance, 1e-3f);
    EXPECT_NEAR(rig->GetObject().Position().y, Target().y + rig->chaseHeight, 1e-3f);
    EXPECT_LT(rig->GetObject().Position().z, Target().z) << "behind";
    // The rig aims lookHeight above the target, not at the target itself. A dot product over
    // 0.9999 allows an error of about 0.8 degrees.
    Vec3 look = (Target() + Vec3{0, rig->lookHeight, 0} - rig->GetObject().Position()).Normalized();
    EXPECT_GT(Dot(rig->GetObject().Forward(), look), 0.9999f);

    // The car moves on: the rig keeps its distance at speed.
    rb->SetVelocity({0, 0, 40});
    world.RunFrames(120);
    // The same 1 mm tolerance as at rest: following the position may not lag at speed, only the
    // heading may.
    EXPECT_NEAR(HorizontalDistance(), rig->chaseDistance, 1e-3f);

    // The car turns: the view swings round behind it with some lag.
    rb->SetVelocity({});
    car->SetEulerAngles({0, 90, 0});
    world.RunFrames(1);
    // After one frame the view may have made less than a third of the 90 degree turn; snapping
    // round at once would fail here.
    EXPECT_LT(RigYaw(), 30);
    world.RunFrames(240);
    EXPECT_NEAR(RigYaw(), 90, 2);
    // Behind a car facing +x means a smaller x. The heading may still be 2 degrees off, which
    // costs well under 1 % of the distance, so 95 % leaves room.
    EXPECT_LT(rig->GetObject().Position().x, Target().x - rig->chaseDistance * 0.95f);
}

TEST_F(CameraRigTest, FieldOfViewWidensWithSpeed) {
    Camera* cam = rig->camera.Get();
    ASSERT_TRUE(cam);
    EXPECT_NEAR(cam->fieldOfView, rig->minimumFOV, 0.01f);
    // fovTopSpeed is in km/h and velocities are in m/s, hence the 3.6. With a top speed of 180
    // this sets 25 m/s, half way, and the view must then be half way between its two limits.
    rb->SetVelocity({0, 0, rig->fovTopSpeed / 3.6f * 0.5f});
    world.RunFrames(300);
    EXPECT_NEAR(cam->fieldOfView, (rig->minimumFOV + rig->maximumFOV) / 2, 0.2f);
    rb->SetVelocity({0, 0, rig->fovTopSpeed / 3.6f * 1.5f});
    world.RunFrames(300);
    EXPECT_NEAR(cam->fieldOfView, rig->maximumFOV, 0.05f) << "no wider than the maximum";
}

TEST_F(CameraRigTest, FirstPersonLeavesTheCameraWhereItsParentPutsIt) {
    Object* hood = world.CreateObject("HoodCamera", car);
    hood->SetLocalPosition({0, 1.1f, 0.8f});
    Object& o = rig->GetObject();
    rig->cameraMode = CameraMode::FirstPerson;
    o.SetParent(hood, false);
    // The local pose is set after the reparenting, so it does not matter what pose SetParent left.
    // The offset of 3 would expose a rig that moved itself back onto the hood.
    o.SetLocalPosition({0, 0, 3});
    o.SetLocalRotation(Quat::Identity());
    rb->SetVelocity({5, 0, 20});
    // The hood moves and turns at once, so a rig that still wrote or smoothed its own pose would
    // trail behind it.
    rb->SetAngularVelocity({0, 0.5f, 0});
    world.RunFrames(60);
    EXPECT_LT(Distance(o.Position(), hood->TransformPoint({0, 0, 3})), 1e-4f);
    EXPECT_LT(Angle(o.Rotation(), hood->Rotation()), 0.01f);
    // Back to the chase: off the anchor, behind the car again.
    rig->UseChaseMode();
    EXPECT_EQ(o.Parent(), nullptr);
    // Only the spin is stopped, since a turning car would keep the heading moving. The linear
    // velocity is left as it was.
    rb->SetAngularVelocity({});
    world.RunFrames(300);
    EXPECT_NEAR(HorizontalDistance(), rig->chaseDistance, 1e-3f);
}

TEST_F(CameraRigTest, ShakeMovesTheCameraAndSettles) {
    CameraShake* shake = rig->shakeTween.Get();
    ASSERT_TRUE(shake);
    Object& cam = shake->GetObject();
    // The shake is measured in local space, which keeps the rig's own following out of the
    // numbers.
    Vec3 rest = cam.LocalPosition();
    rig->Shake(1);
    float biggest = 0;
    for (int i = 0; i < 20; ++i) {
        world.RunFrames(1);
        // Sampled after each frame, because the offset swings and a single reading could fall near
        // zero.
        biggest = std::max(biggest, Distance(cam.LocalPosition(), rest));
    }
    EXPECT_GT(biggest, shake->amplitude * 0.3f);
    EXPECT_LE(biggest, shake->amplitude * 1.2f);
    world.RunFrames(60);
    EXPECT_FALSE(shake->IsShaking());
    // Exact equality: a remainder left by each shake would add up and move the camera off its
    // place.
    EXPECT_EQ(cam.LocalPosition(), rest);
    // A disabled tween does not shake.
    shake->SetEnabled(false);
    rig->Shake(1);
    world.RunFrames(5);
    EXPECT_EQ(cam.LocalPosition(), rest);
}

TEST_F(CameraRigTest, InTheAirTheViewKeepsItsHeading) {
    rig->CarAirborne();
    car->SetEulerAngles({0, 60, 0});
    world.RunFrames(120);
    EXPECT_NEAR(RigYaw(), 0, 1) << "the car spins, the view does not";
    // Landing: it follows again, with a jolt.
    rig->CarGrounded();
    // Checked before another frame runs, so CarGrounded itself has to start the shake.
    EXPECT_TRUE(rig->shakeTween->IsShaking());
    world.RunFrames(300);
    EXPECT_NEAR(RigYaw(), 60, 2);
}

TEST_F(CameraRigTest, AHardStopShakesTheView) {
    rb->SetVelocity({0, 0, 25});
    world.RunFrames(30);
    // The jump from 0 to 25 m/s must leave no shake 30 frames later, while the drop back to 0 must
    // start one within a single frame.
    EXPECT_FALSE(rig->shakeTween->IsShaking());
    rb->SetVelocity({});
    world.RunFrames(1);
    EXPECT_TRUE(rig->shakeTween->IsShaking());
}

}  // namespace
