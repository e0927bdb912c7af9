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

class RaceAiTest : public RaceFixture {
   protected:
    UiManager& Race() {
        // Nothing of an earlier race left to be found.
        for (auto& r : world.Roots()) world.Destroy(r.get());
        Frames(1);
        EXPECT_TRUE(world.LoadSceneNow("Race"));
        auto* m = world.FindComponent<UiManager>();
        if (!m) throw std::runtime_error("the race scene has no UiManager");
        return *m;
    }
    static float OffCentre(WaypointManager& c, Vec3 p, float near) {
        float best = 1e9f;
        for (float d = near - 40; d < near + 40; d += 1) {
            Vec3 q = c.GetRoutePosition(d);
            best = std::min(best, std::hypot(q.x - p.x, q.z - p.z));
        }
        return best;
    }
    struct Driver {
        TrackManager* tracker;
        AiControl* ai;
        std::vector<double> lapEnds;
        float worstOffCentre = 0;
    };
    // Three laps of the computer drivers alone; lap times per driver.
    std::vector<Driver> ThreeLaps(int difficulty) {
        store->SetInt(AiControl::kDifficultyKey, difficulty);
        UiManager& race = Race();
        const double loaded = world.Clock().time;
        race.car[0]->GetObject().SetActive(false);
        auto& circuit = *world.FindComponent<WaypointManager>();
        std::vector<Driver> drivers;
        for (int k = 1; k < 4; ++k)
            drivers.push_back({race.carControl[k].Get(), race.car[k]->GetObject().GetComponent<AiControl>(), {}, 0});
        while (!race.running && world.Clock().time < loaded + 60) world.Step(1 / 60.f);
        double green = world.Clock().time;
        EXPECT_GT(green - loaded, 8.0) << "the countdown follows the fly-over";
        for (auto& d : drivers) d.lapEnds.push_back(green);
        const double until = green + 600;
        int frame = 0;
        bool done = false;
        while (!done && world.Clock().time < until) {
            world.Step(1 / 60.f);
            done = true;
            for (auto& d : drivers) {
                if (d.lapEnds.size() < 4 && d.tracker->CurrentLap() > static_cast<int>(d.lapEnds.size()))
                    d.lapEnds.push_back(world.Clock().time);
                if (d.lapEnds.size() < 4) done = false;
                if (++frame % 20 == 0 && d.lapEnds.size() < 4)
                    d.worstOffCentre = std::max(d.worstOffCentre, OffCentre(circuit, d.tracker->GetObject().Position(),
                                                                            d.tracker->_progressDistance));
            }
        }
        return drivers;
    }
};

TEST_F(RaceAiTest, ComputerDriversLapFasterTheHarderTheDifficultyAndStayOnTheTrack) {
    const char* names[] = {"easy", "normal", "hard"};
    double best[3] = {1e9, 1e9, 1e9};
    for (int diff = 0; diff < 3; ++diff) {
        SCOPED_TRACE(names[diff]);
        auto drivers = ThreeLaps(diff);
        for (auto& d : drivers) {
            ASSERT_EQ(d.lapEnds.size(), 4u) << d.tracker->_cName;
            std::printf("%-6s %-12s", names[diff], d.tracker->_cName.c_str());
            for (size_t k = 1; k < 4; ++k) {
                double lap = d.lapEnds[k] - d.lapEnds[k - 1];
                std::printf(" %7.2f s", lap);
                if (k > 1) best[diff] = std::min(best[diff], lap);  // flying laps
            }
            std::printf("  race %7.2f s, widest %.1f m, recoveries %d\n", d.lapEnds[3] - d.lapEnds[0], d.worstOffCentre,
                        d.ai->recoveries);
            // The road is 7 m either side of the centre, the barriers 5 m further.
            EXPECT_LT(d.worstOffCentre, 8.0f) << d.tracker->_cName;
            EXPECT_EQ(d.ai->recoveries, 0) << d.tracker->_cName;
        }
        EXPECT_TRUE(log.Errors().empty());
    }
    EXPECT_LT(best[2], best[1] * 0.99);
    EXPECT_LT(best[1], best[0] * 0.97);
}

}  // namespace
