#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/traffic/LaneGraph.h"
#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/traffic/TrafficSpawner.h"

using namespace eng;

namespace {

// A run of traffic round a player circling the middle of a lane graph, with a hit car now and then
// so that free cars are among those followed.
struct DenseRun {
    World world;
    TrafficManager* manager = nullptr;
    Object* player = nullptr;

    DenseRun(const std::string& lanes, float density, bool everyCar) {
        Object* ground = world.CreateObject("Ground");
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
        Object* m = world.CreateObject("TrafficManager");
        manager = m->AddComponent<TrafficManager>();
        manager->lanes = world.GetResources().Load<LaneGraph>(lanes);
        for (int i = 0; i < 16; ++i) manager->carTemplates.push_back("Traffic/Car" + std::to_string(i));
        manager->density = density;
        manager->followEveryCar = everyCar;
        player = world.CreateObject("Player");
        world.CreateObject("TrafficSpawner", player)->AddComponent<TrafficSpawner>();
        Move(0);
    }
    void Move(float t) {
        float r = 90, a = t * 12 / r;
        player->SetPosition({r * std::cos(a), 0.5f, r * std::sin(a)});
        player->SetRotation(Quat::LookRotation({-std::sin(a), 0, std::cos(a)}));
    }
    // Each second: every car's id, position and speed.
    std::vector<float> Run(float seconds) {
        SeedGlobalRandom(77);
        std::vector<float> trace;
        const float dt = 1 / 60.0f;
        int frame = 0;
        for (float t = 0; t < seconds; t += dt, ++frame) {
            Move(t);
            world.Step(dt);
            if (frame % 120 == 119) {
                for (auto& c : manager->Cars())
                    if (!c.free && c.marker) {
                        manager->OnCarHit(c.marker.Get(), nullptr, c.forward * -6.0f, c.forward);
                        break;
                    }
            }
            if (frame % 60) continue;
            for (auto& c : manager->Cars())
                trace.insert(trace.end(), {float(c.id), c.position.x, c.position.y, c.position.z, c.speed});
        }
        return trace;
    }
};

struct FollowCase {
    const char* name;
    const char* lanes;
    float density;
};

class TrafficFollowTest : public ::testing::TestWithParam<FollowCase> {};

// The index only narrows the search: every car chooses the same car ahead, at the same gap, as a
// search of every car would, so a run repeats exactly either way (recorded drives rely on it).
TEST_P(TrafficFollowTest, TheIndexFollowsTheSameCarsAsASearchOfEveryCar) {
    LogCapture capture;
    const FollowCase& p = GetParam();
    DenseRun indexed(p.lanes, p.density, false), plain(p.lanes, p.density, true);
    std::vector<float> a = indexed.Run(40), b = plain.Run(40);
    ASSERT_GT(indexed.manager->spawnedTotal, 60);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "value " << i << " of the trace";
    EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
}

// The test town has a hill, where following looks along a climbing heading; the city is big and
// busy.
INSTANTIATE_TEST_SUITE_P(Networks, TrafficFollowTest,
                         ::testing::Values(FollowCase{"Town", "Lanes/TrafficTest", 2.0f},
                                           FollowCase{"City", "World/Freeroam/Lanes", 8.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ring grows with the density, so the city holds the cars asked for, each inside its ring.
TEST(TrafficDensityTest, TheRingHoldsTheCarsTheDensityAsksFor) {
    struct Case {
        float density;
        int atLeast, atMost;
    };
    for (Case c : {Case{1, 24, 28}, Case{240.0f / 28, 220, 240}}) {
        DenseRun run("World/Freeroam/Lanes", c.density, false);
        run.Run(10);
        int cars = run.manager->CarCount();
        EXPECT_GE(cars, c.atLeast) << "density " << c.density;
        EXPECT_LE(cars, c.atMost) << "density " << c.density;
        EXPECT_EQ(run.manager->WantedCars(), static_cast<int>(std::lround(28 * c.density)));
        float ring = run.manager->despawnRadius * run.manager->RingScale();
        for (auto& car : run.manager->Cars()) {
            Vec3 d = car.position - run.player->Position();
            EXPECT_LT(std::sqrt(d.x * d.x + d.z * d.z), ring);
        }
    }
}

}  // namespace
