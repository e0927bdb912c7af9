#include <algorithm>
#include <cmath>

#include "RaceFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/CarControl.h"
#include "game/race/CarEngine.h"
#include "game/race/TrackManager.h"
#include "game/race/UiManager.h"
#include "game/race/WaypointManager.h"

using namespace eng;

namespace {

// The real race scene after the green light, the computer cars parked out of the way.
class RaceHandlingTest : public RaceFixture {
   protected:
    UiManager& Race() {
        EXPECT_TRUE(world.LoadSceneNow("Race"));
        auto* m = world.FindComponent<UiManager>();
        if (!m) throw std::runtime_error("the race scene has no UiManager");
        while (!m->running && world.Clock().time < 60) world.Step(1 / 60.f);
        EXPECT_TRUE(m->running);
        return *m;
    }
    // Puts a car on the circuit at `distance`, facing along it, at `mps`.
    void Place(CarEngine& car, float distance, float mps, float lateral = 0) {
        auto& circuit = *world.FindComponent<WaypointManager>();
        RoutePoint p = circuit.GetRoutePoint(distance);
        Vec3 right = Cross(Vec3::Up(), p.direction).Normalized();
        Vec3 at = p.position + right * lateral;
        at.y = 0.05f;
        car.GetObject().SetPositionAndRotation(at, Quat::LookRotation(p.direction));
        Rigidbody* rb = car.Body();
        rb->SetVelocity(p.direction * mps);
        rb->SetAngularVelocity({});
        if (auto* t = car.GetObject().GetComponent<TrackManager>()) t->_progressDistance = distance;
    }
    static float Upright(CarEngine& car) { return car.GetObject().Up().y; }
};

TEST_F(RaceHandlingTest, FullLockAtSpeedSlidesButNeverRollsTheCar) {
    UiManager& race = Race();
    for (int k = 1; k < 4; ++k) race.car[k]->GetObject().SetActive(false);
    CarEngine& car = *race.car[0];
    struct Case {
        float mps;
        float steer;
        float seconds;
    } cases[] = {{16.7f, 1, 1.5f}, {25, 1, 1.5f}, {33, -1, 1.5f}, {40, 1, 1.0f}, {25, 1, 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mps << " m/s, steer " << c.steer << " for " << c.seconds << " s");
        // On the open grass beyond the scenery, where a full-lock circle meets no barrier.
        Object& body = car.GetObject();
        body.SetPositionAndRotation({1300, 0.05f, 0}, Quat::Euler(0, 0, 0));
        car.Body()->SetVelocity(body.Forward() * c.mps);
        car.Body()->SetAngularVelocity({});
        world.Step(1 / 60.f);
        float worst = 1;
        const double until = world.Clock().time + c.seconds;
        Input::SetAxis("Horizontal", c.steer);
        Input::SetAxis("Vertical", 1);
        while (world.Clock().time < until) {
            world.Step(1 / 60.f);
            worst = std::min(worst, Upright(car));
        }
        // Then straight again, for the body to settle back on its wheels.
        Input::SetAxis("Horizontal", 0);
        Input::SetAxis("Vertical", 0);
        for (int f = 0; f < 120; ++f) {
            world.Step(1 / 60.f);
            worst = std::min(worst, Upright(car));
        }
        EXPECT_GT(worst, 0.8f) << "the car leaned past " << std::acos(worst) * Rad2Deg << " degrees";
        EXPECT_GT(Upright(car), 0.97f);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RaceHandlingTest, AComputerCarRunningIntoTheSideAtSpeedDoesNotRollThePlayer) {
    UiManager& race = Race();
    for (int k = 2; k < 4; ++k) race.car[k]->GetObject().SetActive(false);
    CarEngine& player = *race.car[0];
    CarEngine& rival = *race.car[1];
    Place(player, 60, 25);
    Place(rival, 60, 25, -3.2f);
    // The rival turns into the player.
    rival.Body()->SetVelocity(rival.Body()->Velocity() + rival.GetObject().Right() * 6);
    float worst = 1;
    for (int f = 0; f < 180; ++f) {
        world.Step(1 / 60.f);
        worst = std::min({worst, Upright(player), Upright(rival)});
    }
    EXPECT_GT(worst, 0.8f);
}

TEST_F(RaceHandlingTest, TheResetKeyPutsTheCarBackOnTheTrackAtItsProgress) {
    UiManager& race = Race();
    CarEngine& car = *race.car[0];
    auto& tracker = *race.carControl[0];
    auto& circuit = *world.FindComponent<WaypointManager>();
    struct Case {
        float progress;
        Vec3 offset;
        Vec3 euler;
    } cases[] = {
        {120, {9, 0.5f, 0}, {0, 0, 180}},    // on its roof off the track
        {700, {-11, 0, 0}, {0, 90, 0}},      // across the grass, facing the barrier
        {1500, {3, 0.2f, 0}, {0, 180, 40}},  // on its side, the wrong way round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        RoutePoint p = circuit.GetRoutePoint(c.progress);
        car.GetObject().SetPositionAndRotation(p.position + c.offset, Quat::Euler(c.euler.x, c.euler.y, c.euler.z));
        car.Body()->SetVelocity({5, 0, 3});
        tracker._progressDistance = c.progress;
        world.Step(1 / 60.f);
        car.GetObject().GetComponent<CarControl>()->ResetCar();
        world.Step(1 / 60.f);
        const float progressAfter = tracker._progressDistance;
        EXPECT_NEAR(progressAfter, c.progress, 12.0f) << "the reset must not cost or give a lap";
        RoutePoint q = circuit.GetRoutePoint(progressAfter);
        Vec3 at = car.GetObject().Position();
        EXPECT_LT(std::hypot(at.x - q.position.x, at.z - q.position.z), 1.5f);
        EXPECT_GT(Dot(car.GetObject().Forward(), q.direction), 0.95f);
        EXPECT_GT(Upright(car), 0.97f);
        EXPECT_LT(car.Body()->Velocity().Length(), 1.0f);
        // And it drives on from there.
        for (int f = 0; f < 60; ++f) world.Step(1 / 60.f);
        EXPECT_GT(Upright(car), 0.97f);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RaceHandlingTest, TheChaseCameraKeepsItsDistanceAtAnySpeed) {
    UiManager& race = Race();
    for (int k = 1; k < 4; ++k) race.car[k]->GetObject().SetActive(false);
    CarEngine& car = *race.car[0];
    Object* cam = world.Find("/Cameras/Chase Camera");
    ASSERT_NE(cam, nullptr);
    for (float mps : {10.0f, 30.0f, 50.0f}) {
        SCOPED_TRACE(mps);
        Object& body = car.GetObject();
        body.SetPositionAndRotation({1300, 0.05f, 0}, Quat::Euler(0, 0, 0));
        for (int f = 0; f < 90; ++f) {
            car.Body()->SetVelocity(body.Forward() * mps);
            world.Step(1 / 60.f);
        }
        Vec3 gap = body.Position() - cam->Position();
        EXPECT_NEAR(std::hypot(gap.x, gap.z), 7.5f, 0.3f);
    }
}

}  // namespace
