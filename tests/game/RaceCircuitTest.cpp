/*
 * Checks that a closed circuit of waypoints can be sampled by distance, and that a car's tracker
 * turns its position into progress and laps. The first tests load small circuits and ask
 * WaypointManager for positions and directions, on straight sides and on a smooth curve, including
 * distances below zero or beyond one lap. The later ones move a car by hand along a long narrow
 * loop and read the tracker after stepping frames, except for the lap count, which is worked out
 * from fields set directly.
 */
#include <cmath>

#include "RaceFixture.h"
#include "game/race/TrackManager.h"
#include "game/race/WaypointManager.h"

using namespace eng;

namespace {

// A 100 m square, driven from the origin along +z, then +x, then -z, then -x: 400 m round.
std::string Square(bool smooth) {
    // The list order sets the direction of travel, and the last waypoint joins back to the first.
    // W0 to W3 therefore lie at 0, 100, 200 and 300 m.
    return std::string(R"([
      {"name": "W0", "position": [0, 0, 0]}, {"name": "W1", "position": [0, 0, 100]},
      {"name": "W2", "position": [100, 0, 100]}, {"name": "W3", "position": [100, 0, 0]},
      {"name": "Circuit", "components": [{"type": "WaypointManager", "smoothNodes": )") +
           (smooth ? "true" : "false") + R"(,
        "waypoints": ["@/W0", "@/W1", "@/W2", "@/W3"]}]}])";
}

// The tolerance applies to each axis on its own, not to the distance between the points.
void ExpectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class RaceCircuitTest : public RaceFixture {};

// Distances wrap in both directions: -50 is 350, halfway along the last side at x 50, and 1310 is
// three laps plus 110, 10 m past W1. At 325 the car is 25 m past W3 on the way back, so x is 75.
TEST_F(RaceCircuitTest, StraightCircuitSamplesByDistanceAndWrapsBothWays) {
    Load(Square(false));
    auto* c = Get<WaypointManager>("Circuit");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->numNodes, 4);
    // There is one entry more than there are waypoints; the last closes the loop and holds its
    // full length.
    ASSERT_EQ(c->distances.size(), 5u);
    EXPECT_FLOAT_EQ(c->distances[4], 400);
    struct Case {
        float dist;
        Vec3 expected;
    } cases[] = {
        {0, {0, 0, 0}},    {50, {0, 0, 50}},   {100, {0, 0, 100}}, {150, {50, 0, 100}},
        {325, {75, 0, 0}}, {399, {1, 0, 0}},   {400, {0, 0, 0}},   {450, {0, 0, 50}},
        {-50, {50, 0, 0}}, {-350, {0, 0, 50}}, {-400, {0, 0, 0}},  {1310, {10, 0, 100}},
    };
    for (const auto& k : cases)
        ExpectNear(c->GetRoutePosition(k.dist), k.expected, 1e-3f, "at " + std::to_string(k.dist));
    EXPECT_FLOAT_EQ(c->Length, 400);

    RoutePoint p = c->GetRoutePoint(150);
    ExpectNear(p.direction, {1, 0, 0}, 1e-3f, "direction along the second side");
}

TEST_F(RaceCircuitTest, SmoothCircuitPassesThroughEveryWaypointAndRoundsTheCorners) {
    Load(Square(true));
    auto* c = Get<WaypointManager>("Circuit");
    ASSERT_NE(c, nullptr);
    const Vec3 corners[] = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}};
    // Waypoints keep their straight-line distances on the smooth circuit, so the corners are still
    // met at multiples of 100, a lap back and two laps on alike.
    for (int k = 0; k < 4; ++k) {
        ExpectNear(c->GetRoutePosition(100.0f * k), corners[k], 1e-3f, "waypoint " + std::to_string(k));
        ExpectNear(c->GetRoutePosition(100.0f * k - 400), corners[k], 1e-3f, "waypoint a lap back");
        ExpectNear(c->GetRoutePosition(100.0f * k + 800), corners[k], 1e-3f, "waypoint two laps on");
    }
    // Mid-side the curve bulges outward from the straight line, symmetric on every side.
    Vec3 mid = c->GetRoutePosition(50);
    // With the usual Catmull-Rom weights of -1, 9, 9 and -1 sixteenths, the neighbours W3 and W2
    // at x 100 pull the middle to x -12.5; the check only asks for a clear bulge.
    EXPECT_LT(mid.x, -1);
    EXPECT_NEAR(mid.z, 50, 1e-3f);
}

TEST_F(RaceCircuitTest, CatmullRomMeetsItsInnerPointsAndIsLinearOnEvenlySpacedLine) {
    // The curve runs from p1 to p2, and the outer points only shape it. With all four 10 apart it
    // becomes a straight line at even pace, so t 0.25 gives z 2.5.
    Vec3 p0{0, 0, -10}, p1{0, 0, 0}, p2{0, 0, 10}, p3{0, 0, 20};
    ExpectNear(WaypointManager::CatmullRom(p0, p1, p2, p3, 0), p1, 1e-5f, "start");
    ExpectNear(WaypointManager::CatmullRom(p0, p1, p2, p3, 1), p2, 1e-5f, "end");
    for (float t : {0.25f, 0.5f, 0.75f})
        ExpectNear(WaypointManager::CatmullRom(p0, p1, p2, p3, t), {0, 0, 10 * t}, 1e-4f, "along");
}

// With no waypoints the sampler falls back to the circuit object's own position, {3, 0, 4}; with
// one it gives that waypoint, {7, 0, 9}, whatever the distance asked.
TEST_F(RaceCircuitTest, TooFewWaypointsBuildNoCurveAndSampleWithoutFault) {
    struct Case {
        const char* waypoints;
        Vec3 expected;
    } cases[] = {{"[]", {3, 0, 4}}, {R"(["@/Only"])", {7, 0, 9}}};
    for (const auto& k : cases) {
        Load(std::string(R"([{"name": "Only", "position": [7, 0, 9]},
            {"name": "Circuit", "position": [3, 0, 4], "components": [{"type": "WaypointManager", "waypoints": )") +
             k.waypoints + "}]}]");
        auto* c = Get<WaypointManager>("Circuit");
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->numNodes, 0);
        // The table stays empty here, so code that takes distances.back() as the lap length needs
        // a circuit that has been built.
        EXPECT_TRUE(c->distances.empty());
        ExpectNear(c->GetRoutePosition(25), k.expected, 1e-5f, k.waypoints);
        // No curve means no heading, so the direction is exactly zero and cannot be normalised
        // into a useful one.
        EXPECT_EQ(c->GetRoutePoint(-5).direction.SqrLength(), 0);
        world.Destroy(world.Find("Circuit"));
        world.Destroy(world.Find("Only"));
        Frames(1);
    }
    EXPECT_TRUE(log.Errors().empty());
}

// A car with its tracker on a long straight circuit (a thin 1000 m loop).
class RaceProgressTest : public RaceFixture {
   protected:
    // The base set-up comes first, since it resets the input and hands the world its store. The
    // loop is 500 + 1 + 500 + 1 = 1002 m, and on its first side, at x 0, a car's z equals its
    // distance along the circuit.
    void SetUp() override {
        RaceFixture::SetUp();
        Load(R"([
          {"name": "W0", "position": [0, 0, 0]}, {"name": "W1", "position": [0, 0, 500]},
          {"name": "W2", "position": [1, 0, 500]}, {"name": "W3", "position": [1, 0, 0]},
          {"name": "Circuit", "components": [{"type": "WaypointManager", "smoothNodes": false,
            "waypoints": ["@/W0", "@/W1", "@/W2", "@/W3"]}]},
          {"name": "Target"},
          {"name": "Car", "position": [0, 0, 0],
           "components": [{"type": "TrackManager", "_waypointManager": "@/Circuit", "_target": "@/Target"}]}])");
        car = world.Find("Car");
        tracker = car->GetComponent<TrackManager>();
        // One frame runs with the car at the origin, so the tests start from a tracker that is
        // already going.
        Frames(1);
    }
    Object* car = nullptr;
    TrackManager* tracker = nullptr;
};

TEST_F(RaceProgressTest, ACarStandingAheadHalvesTheGapEveryFrame) {
    car->SetPosition({0, 0, 40});
    float gap = 40;
    for (int frame = 1; frame <= 6; ++frame) {
        Frames(1);
        // From 0 towards 40 the progress reads 20, 30, 35, 37.5, 38.75 and 39.375.
        gap *= 0.5f;
        EXPECT_NEAR(tracker->_progressDistance, 40 - gap, 1e-3f) << "frame " << frame;
    }
    // Standing, the look-ahead target sits 5 m past the progress point (the speed has decayed to
    // almost nothing once the car stopped moving).
    car->SetPosition({0, 0, 40});
    Frames(900);
    EXPECT_NEAR(world.Find("Target")->Position().z, tracker->_progressDistance + 5, 0.05f);
}

TEST_F(RaceProgressTest, DrivingBackwardsNeverTakesProgressBack) {
    car->SetPosition({0, 0, 100});
    Frames(30);
    const float reached = tracker->_progressDistance;
    // Thirty halvings shrink the 100 m gap to far below the tolerance.
    EXPECT_NEAR(reached, 100, 1e-2f);
    for (float z = 99; z >= 20; z -= 1) {
        car->SetPosition({0, 0, z});
        Frames(1);
        // Compared exactly, because progress has to stay untouched while the car is behind it, not
        // merely drift a little.
        EXPECT_EQ(tracker->_progressDistance, reached) << "at z " << z;
    }
}

TEST_F(RaceProgressTest, LapsCountWholeLapLengthsFromOne) {
    struct Case {
        float lapLength, progress;
        int lap;
    } cases[] = {
        {1860, 0, 1},    {1860, 1859.9f, 1}, {1860, 1860, 2}, {1860, 3719, 2}, {1860, 3720, 3},
        {1860, 5580, 4}, {2400, 1860, 1},    {2400, 2400, 2}, {2400, 7199, 3}, {2400, 7200, 4},
    };
    // No frame runs inside this loop, as the tracker would then work on the progress written here.
    // The lap is 1 plus the whole lap lengths covered, by lapLength and not by the 1002 m loop:
    // 7199 of 2400 is lap 3, 7200 is lap 4.
    for (const auto& k : cases) {
        tracker->lapLength = k.lapLength;
        tracker->_progressDistance = k.progress;
        EXPECT_EQ(tracker->CurrentLap(), k.lap) << k.progress << " of " << k.lapLength;
    }
}

}  // namespace
