#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/freeroam/Ghost.h"

using eng::Quat;
using eng::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60;

class GhostTest : public ::testing::Test {
   protected:
    void SetUp() override { ResetGameStateForTests(); }
    void TearDown() override { ResetGameStateForTests(); }

    eng::World world;
};

// Moves the car along x at 10 m/s, turning it about y at 90 degrees a second, as time trials
// record it: the pose of the frame's end.
class DrivenCar : public eng::Component {
   public:
    float clock = 0;
    void Update() override {
        clock += eng::Time::DeltaTime();
        GetObject().SetPosition({10 * clock, 0.5f, 0});
        GetObject().SetRotation(Quat::Euler(0, 90 * clock, 0));
    }
};

TEST_F(GhostTest, ARecordingTakesTheCarsPoseEveryTwentiethOfASecond) {
    eng::Object* car = world.CreateObject("Car");
    car->AddComponent<DrivenCar>();
    TheManager::rig.carObject = car;
    // The recorder comes after the car, so it reads the pose the car took this frame.
    GhostRecorder* recorder = world.CreateObject("Recorder")->AddComponent<GhostRecorder>();
    world.RunFrames(60, kFrame);

    const auto& poses = recorder->run.poses;
    ASSERT_GE(poses.size(), 19u);
    EXPECT_LE(poses.size(), 21u);
    EXPECT_NEAR(poses.back().t, 1.0f, 0.05f + 1e-4f) << "the last second's poses are all there";
    for (size_t i = 1; i < poses.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(poses[i].t - poses[i - 1].t, 0.05f, 1e-3f);
    }
    // Each pose is where the car was at its time.
    for (const auto& p : poses) {
        SCOPED_TRACE(p.t);
        EXPECT_NEAR(p.position.x, 10 * p.t, 1e-3f);
        EXPECT_LT(eng::Angle(p.rotation, Quat::Euler(0, 90 * p.t, 0)), 0.1f);
    }
}

// Two poses a second apart, 10 m and a quarter turn between them: played back, the ghost car
// goes between them in proportion to the time, never jumping from one to the other.
TEST_F(GhostTest, AGhostPlayedBetweenTwoPosesIsBetweenThem) {
    GhostRun run;
    run.time = 1;
    run.poses = {{0, {0, 0.5f, 0}, Quat::Identity()}, {1, {10, 0.5f, 4}, Quat::Euler(0, 90, 0)}};

    struct Case {
        float t;
        Vec3 position;
        float angle;  // about y, degrees
    };
    for (Case c :
         {Case{0.25f, {2.5f, 0.5f, 1}, 22.5f}, Case{0.5f, {5, 0.5f, 2}, 45}, Case{0.75f, {7.5f, 0.5f, 3}, 67.5f}}) {
        SCOPED_TRACE(c.t);
        GhostRun::Pose p = run.At(c.t);
        EXPECT_LT(eng::Distance(p.position, c.position), 1e-3f);
        EXPECT_LT(eng::Angle(p.rotation, Quat::Euler(0, c.angle, 0)), 0.1f);
    }
    // Before the first pose and after the last it stands at them.
    EXPECT_LT(eng::Distance(run.At(-1).position, Vec3{0, 0.5f, 0}), 1e-4f);
    EXPECT_LT(eng::Distance(run.At(5).position, Vec3{10, 0.5f, 4}), 1e-4f);

    // The ghost car in the world drives it frame by frame.
    eng::Object* car = world.CreateObject("Car");
    GhostCar* ghost = GhostCar::Create(world, *car, run);
    ASSERT_NE(ghost, nullptr);
    eng::Object& shown = ghost->GetObject();
    EXPECT_LT(eng::Distance(shown.Position(), Vec3{0, 0.5f, 0}), 1e-4f) << "it starts at the first pose";
    float lastX = 0;
    for (int frame = 1; frame < 60; ++frame) {
        world.RunFrames(1, kFrame);
        SCOPED_TRACE(ghost->clock);
        ASSERT_GT(ghost->clock, 0);
        ASSERT_LT(ghost->clock, 1);
        Vec3 at = shown.Position();
        EXPECT_NEAR(at.x, 10 * ghost->clock, 1e-3f);
        EXPECT_NEAR(at.z, 4 * ghost->clock, 1e-3f);
        EXPECT_GT(at.x, lastX) << "it moves on every frame";
        EXPECT_LT(eng::Angle(shown.Rotation(), Quat::Euler(0, 90 * ghost->clock, 0)), 0.1f);
        lastX = at.x;
    }
}

}  // namespace
