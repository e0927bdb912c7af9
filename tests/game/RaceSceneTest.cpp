#include <cmath>
#include <cstdio>
#include <vector>

#include "RaceFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/AiControl.h"
#include "game/race/CarEngine.h"
#include "game/race/TrackManager.h"
#include "game/race/UiManager.h"
#include "game/race/WaypointManager.h"

using namespace eng;

namespace {

class RaceSceneTest : public RaceFixture {
   protected:
    UiManager& StartRace() {
        EXPECT_TRUE(world.LoadSceneNow("Race"));
        auto* m = world.FindComponent<UiManager>();
        if (!m) throw std::runtime_error("the race scene has no UiManager");
        return *m;
    }
    // How far the car is from the circuit's centre line, from the nearest of many samples.
    static float OffCentre(WaypointManager& c, Vec3 p) {
        float best = 1e9f;
        for (float d = 0; d < c.distances.back(); d += 2) {
            Vec3 q = c.GetRoutePosition(d);
            best = std::min(best, std::hypot(q.x - p.x, q.z - p.z));
        }
        return best;
    }
};

TEST_F(RaceSceneTest, ThreeComputerDriversLapTheCircuitAloneAndStayOnTheTrack) {
    UiManager& race = StartRace();
    // The computer drivers alone: the player's car leaves the grid before the start.
    world.Find("/Cars/Car3")->SetActive(false);
    auto& circuit = *world.FindComponent<WaypointManager>();
    const float loop = circuit.distances.back();
    EXPECT_GE(loop, 2000);

    struct Driver {
        TrackManager* tracker;
        CarEngine* engine;
        std::vector<double> lapEnds;
        float worstOffCentre = 0;
        float slowestAfterStart = 1e9f;
    };
    std::vector<Driver> drivers;
    for (int k = 1; k < 4; ++k)
        drivers.push_back({race.carControl[k].Get(), race.car[k].Get(), {}, 0, 1e9f});

    const double startAt = 11;  // 5 s + 3 lights of 2 s
    int frame = 0;
    bool allDone = false;
    while (!allDone && world.Clock().time < 600) {
        world.Step(1 / 60.f);
        ++frame;
        allDone = true;
        for (auto& d : drivers) {
            int lapsDone = static_cast<int>(d.lapEnds.size());
            if (lapsDone < 3 && d.tracker->CurrentLap() > lapsDone + 1) d.lapEnds.push_back(world.Clock().time);
            if (d.lapEnds.size() < 3) allDone = false;
            if (frame % 30 == 0 && d.lapEnds.size() < 3) {
                d.worstOffCentre = std::max(d.worstOffCentre, OffCentre(circuit, d.tracker->GetObject().Position()));
                if (world.Clock().time > startAt + 10)
                    d.slowestAfterStart = std::min(d.slowestAfterStart, d.engine->CurrentSpeed());
            }
        }
    }
    EXPECT_TRUE(race.running);
    for (auto& d : drivers) {
        ASSERT_EQ(d.lapEnds.size(), 3u) << d.tracker->_cName << " finished " << d.lapEnds.size() << " laps";
        std::printf("%s: laps", d.tracker->_cName.c_str());
        double last = startAt;
        for (double t : d.lapEnds) {
            std::printf(" %.2f s", t - last);
            last = t;
        }
        std::printf(", race %.2f s, widest %.1f m off the centre line, slowest %.0f mph\n", last - startAt,
                    d.worstOffCentre, d.slowestAfterStart);
        // The track is 14 m wide with 5 m of grass before the barriers.
        EXPECT_LT(d.worstOffCentre, 9.0f) << d.tracker->_cName;
        EXPECT_GT(d.slowestAfterStart, 15.0f) << d.tracker->_cName << " stopped on the way round";
    }
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
