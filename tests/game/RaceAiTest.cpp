/*
 * Races the computer's cars for three laps on each circuit and holds their lap times, their
 * distance from the route and their recoveries against limits. The circuit's scene is loaded
 * afresh for every race, unwanted cars are switched off, and the world is stepped at 60 frames a
 * second while one record per car collects the results. Times come from the world's clock, so the
 * speed of the machine does not change them. The difficulty is stored before the scene loads.
 */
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

class RaceAiTest : public RaceFixture, public ::testing::WithParamInterface<RaceCircuit> {
   protected:
    // Empties the world, runs a frame so that the removals take effect, and loads the circuit's
    // scene. It throws when there is no UiManager, as a reference cannot report that.
    UiManager& Race() {
        // Nothing of an earlier race left to be found.
        for (auto& r : world.Roots()) world.Destroy(r.get());
        Frames(1);
        EXPECT_TRUE(world.LoadSceneNow(GetParam().scene));
        auto* m = world.FindComponent<UiManager>();
        if (!m) throw std::runtime_error("the race scene has no UiManager");
        return *m;
    }
    // Finds the smallest horizontal distance from p to the route, sampled at every unit from 40
    // before to 40 after the given progress. Height is ignored. The window keeps another stretch
    // of track that passes close by from being taken for the car's own.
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
        // Entry 0 is the green light and entry k the end of lap k, so a finished driver has four
        // entries.
        std::vector<double> lapEnds;
        float worstOffCentre = 0;
        // Leaves out the first lap, which begins from a standstill. Ends at 10, 75, 135 and 194
        // give flying laps of 60 and 59, so 59 is returned. With fewer than three entries the
        // result stays at 1e9.
        double BestFlyingLap() const {
            double best = 1e9;
            for (size_t k = 2; k < lapEnds.size(); ++k) best = std::min(best, lapEnds[k] - lapEnds[k - 1]);
            return best;
        }
    };
    // Runs the drivers from the green light until each has done three laps (or ten minutes pass).
    void ThreeLapsOf(UiManager& race, std::vector<Driver>& drivers) {
        // The clock may already have run through earlier races in the same world, so limits are
        // measured from this reading.
        const double loaded = world.Clock().time;
        auto& circuit = *world.FindComponent<WaypointManager>();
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
            ++frame;
            for (auto& d : drivers) {
                // The list's size equals the lap being driven: with only the green light stored,
                // the counter must reach 2 before the end of lap 1 is noted. The stored time is
                // exact to one frame.
                if (d.lapEnds.size() < 4 && d.tracker->CurrentLap() > static_cast<int>(d.lapEnds.size()))
                    d.lapEnds.push_back(world.Clock().time);
                // done is set anew each frame, and a single unfinished driver is enough to keep
                // the race going.
                if (d.lapEnds.size() < 4) done = false;
                // Looks three times a second, because each look samples the route some 80 times. A
                // driver who has finished is no longer measured.
                if (frame % 20 == 0 && d.lapEnds.size() < 4)
                    d.worstOffCentre = std::max(d.worstOffCentre, OffCentre(circuit, d.tracker->GetObject().Position(),
                                                                            d.tracker->_progressDistance));
            }
        }
    }
    // Three laps of the computer drivers alone; lap times per driver.
    std::vector<Driver> ThreeLaps(int difficulty) {
        store->SetInt(AiControl::kDifficultyKey, difficulty);
        UiManager& race = Race();
        // Car 0 is the player's, so cars 1 to 3 remain.
        race.car[0]->GetObject().SetActive(false);
        std::vector<Driver> drivers;
        for (int k = 1; k < 4; ++k)
            drivers.push_back({race.carControl[k].Get(), race.car[k]->GetObject().GetComponent<AiControl>(), {}, 0});
        ThreeLapsOf(race, drivers);
        return drivers;
    }
    // Three laps of one computer car alone, driven instead by the scripted player's line (the one
    // the contest tests race with: the hardest pace in the circuit's own room).
    Driver ScriptedLaps(int carIndex) {
        UiManager& race = Race();
        Driver d{race.carControl[carIndex].Get(), nullptr, {}, 0};
        for (int k = 0; k < 4; ++k)
            if (k != carIndex) race.car[k]->GetObject().SetActive(false);
        Object& car = race.car[carIndex]->GetObject();
        AiControl* own = car.GetComponent<AiControl>();
        // The car's own driver is switched off before a second one is added to the same object, so
        // that only one steers. The new component lacks the scene's settings, hence the copied
        // track width.
        own->SetEnabled(false);
        d.ai = car.AddComponent<AiControl>();
        d.ai->difficulty = static_cast<int>(RaceDifficulty::Hard);
        d.ai->_trackHalfWidth = own->_trackHalfWidth;
        // The race fills the copy in this list and not d, so the copy is returned.
        std::vector<Driver> one{d};
        ThreeLapsOf(race, one);
        return one[0];
    }
};

TEST_P(RaceAiTest, ComputerDriversLapFasterTheHarderTheDifficultyAndStayOnTheTrack) {
    const char* names[] = {"easy", "normal", "hard"};
    double best[3] = {1e9, 1e9, 1e9};
    int fastestOnNormal = 1;
    for (int diff = 0; diff < 3; ++diff) {
        SCOPED_TRACE(names[diff]);
        auto drivers = ThreeLaps(diff);
        for (size_t i = 0; i < drivers.size(); ++i) {
            auto& d = drivers[i];
            // A driver who did not finish in ten minutes stops the test here, before the fourth
            // entry is read.
            ASSERT_EQ(d.lapEnds.size(), 4u) << d.tracker->_cName;
            std::printf("%-10s %-6s %-12s", GetParam().scene, names[diff], d.tracker->_cName.c_str());
            for (size_t k = 1; k < 4; ++k) std::printf(" %7.2f s", d.lapEnds[k] - d.lapEnds[k - 1]);
            std::printf("  race %7.2f s, widest %.1f m, recoveries %d\n", d.lapEnds[3] - d.lapEnds[0], d.worstOffCentre,
                        d.ai->recoveries);
            if (d.BestFlyingLap() < best[diff]) {
                best[diff] = d.BestFlyingLap();
                // The list leaves out car 0, so entry i is car i + 1.
                if (diff == 1) fastestOnNormal = static_cast<int>(i) + 1;
            }
            EXPECT_LT(d.worstOffCentre, GetParam().widest) << d.tracker->_cName;
            // A driver that had to put itself back on the track was stranded: a race-ending touch.
            EXPECT_EQ(d.ai->recoveries, 0) << d.tracker->_cName;
        }
        EXPECT_TRUE(log.Errors().empty());
    }
    // An easy best of 100 s requires less than 97 s on normal; a normal best of 90 s requires less
    // than 89.1 s on hard.
    EXPECT_LT(best[2], best[1] * 0.99);
    EXPECT_LT(best[1], best[0] * 0.97);

    // The rivals on "normal" are a contest for the best the project's scripted player can do in
    // the same car: within 5 % of its fastest lap.
    Driver scripted = ScriptedLaps(fastestOnNormal);
    ASSERT_EQ(scripted.lapEnds.size(), 4u);
    std::printf("%-10s scripted line in %s's car: best lap %.2f s; normal's best %.2f s (%+.1f %%)\n", GetParam().scene,
                scripted.tracker->_cName.c_str(), scripted.BestFlyingLap(), best[1],
                (best[1] / scripted.BestFlyingLap() - 1) * 100);
    EXPECT_LT(scripted.worstOffCentre, GetParam().widest);
    // A scripted best of 80 s allows the rivals' normal best to lie from 80 to 84 s.
    EXPECT_LE(best[1], scripted.BestFlyingLap() * 1.05);
    EXPECT_GE(best[1], scripted.BestFlyingLap()) << "the rivals' normal pace is not above the limit";
}

INSTANTIATE_TEST_SUITE_P(Circuits, RaceAiTest, ::testing::ValuesIn(kRaceCircuits), RaceCircuitName);

}  // namespace
