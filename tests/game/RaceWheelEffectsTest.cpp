// The race cars' tyres mark the track where they slide, and smoke where they let go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "RaceFixture.h"
#include "engine/render/SkidMarks.h"
#include "game/race/CarEngine.h"
#include "game/race/UiManager.h"
#include "game/race/WaypointManager.h"

using namespace eng;

// Runs the race without car[0] for forty simulated seconds after the start, then checks that the
// sliding cars left skid marks, that none existed earlier, and that the marks lie near the
// circuit's route.
TEST_F(RaceGameFixture, ComputerCarsLeaveTheirMarksOnTheTrack) {
    ASSERT_TRUE(world.LoadSceneNow("Race"));
    auto* race = world.FindComponent<UiManager>();
    auto* circuit = world.FindComponent<WaypointManager>();
    ASSERT_NE(race, nullptr);
    ASSERT_NE(circuit, nullptr);
    // With this car inactive, the marks counted below can only come from the others.
    race->car[0]->GetObject().SetActive(false);
    const double loaded = world.Clock().time;
    while (!race->running && world.Clock().time < loaded + 60) world.Step(1 / 60.f);
    ASSERT_TRUE(race->running);
    SkidMarks& marks = SkidMarks::Of(world);
    EXPECT_EQ(marks.Count(), 0) << "marks before the start";
    world.RunSeconds(40, 1 / 60.f);
    ASSERT_GT(marks.Count(), 5) << "forty seconds of racing left no trace";

    std::vector<Vec3> route;
    // One sample per unit of length keeps the nearest-point search fine enough for the limit of 8.
    for (float d = 0; d < circuit->Length; d += 1) route.push_back(circuit->GetRoutePosition(d));
    for (int i = 0; i < marks.Count(); ++i) {
        Vec3 p = marks.At(i).corners[2];
        float off = 1e9f;
        // Height is left out: only the ground-plane distance counts.
        for (Vec3 q : route) off = std::min(off, std::hypot(p.x - q.x, p.z - q.z));
        ASSERT_LT(off, 8.0f) << "segment " << i << " lies off the track";
    }
}
