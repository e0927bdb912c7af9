/*
 * Drives the race scenes from the grid to the final menu and checks the cars, the lights, the
 * labels and the cameras on the way. Some tests let the computer drivers lap in simulated time;
 * others set progress or velocity by hand and look at what the UiManager makes of it. In the race,
 * index 0 of its car and carControl lists is the player and 1 to 3 are the rivals. The last tests
 * build small scenes from JSON or compare the free-roam city with the street circuit. Language,
 * speed unit and the scene to load sit in shared TheManager state, so tests that change them must
 * reset them.
 */
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "RaceFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Label.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SceneFlow.h"
#include "game/race/AiControl.h"
#include "game/race/CarControl.h"
#include "game/race/CarEngine.h"
#include "game/race/RaceEntrance.h"
#include "game/race/TrackManager.h"
#include "game/race/UiManager.h"
#include "game/race/WaypointManager.h"

using namespace eng;

namespace {

class RaceSceneTest : public RaceFixture {
   protected:
    // Loads a fresh race into the test's world, whose clock keeps running from one load to the
    // next. A missing UiManager throws, which fails the test there instead of going on with a null
    // reference.
    UiManager& StartRace() {
        EXPECT_TRUE(world.LoadSceneNow("Race"));
        auto* m = world.FindComponent<UiManager>();
        if (!m) throw std::runtime_error("the race scene has no UiManager");
        return *m;
    }
    // How far the car is from the circuit's centre line, from the nearest of many samples.
    static float OffCentre(WaypointManager& c, Vec3 p) {
        float best = 1e9f;
        // One sample for each 2 m of route, measured on the ground plane, so height is ignored.
        // The nearest sample is at most about 1 m along the line from the true nearest point,
        // which adds little: 5 m off reads as 5.1 m at worst.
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

    // What one rival has done so far. lapEnds holds clock times and not lap lengths; the lengths
    // come from subtracting neighbours.
    struct Driver {
        TrackManager* tracker;
        CarEngine* engine;
        std::vector<double> lapEnds;
        float worstOffCentre = 0;
        float slowestAfterStart = 1e9f;
    };
    std::vector<Driver> drivers;
    // Starts at 1 because index 0 is the player, whose car is switched off in this part.
    for (int k = 1; k < 4; ++k) drivers.push_back({race.carControl[k].Get(), race.car[k].Get(), {}, 0, 1e9f});

    const double startAt = 11;  // 5 s + 3 lights of 2 s
    int frame = 0;
    bool allDone = false;
    // Ten minutes of simulated time is the limit; a driver who is stuck then fails the lap count
    // below instead of blocking the run.
    while (!allDone && world.Clock().time < 600) {
        world.Step(1 / 60.f);
        ++frame;
        // Taken as true on each frame and cleared by any driver with fewer than three laps.
        allDone = true;
        for (auto& d : drivers) {
            int lapsDone = static_cast<int>(d.lapEnds.size());
            // CurrentLap counts from 1, so reading 2 with no lap noted means that the first has
            // just ended. One lap at most is noted in a frame.
            if (lapsDone < 3 && d.tracker->CurrentLap() > lapsDone + 1) d.lapEnds.push_back(world.Clock().time);
            if (d.lapEnds.size() < 3) allDone = false;
            // Sampled twice a second, since OffCentre walks the whole circuit: more than a
            // thousand points on a loop of 2000 m. Sampling stops after the driver's third lap.
            if (frame % 30 == 0 && d.lapEnds.size() < 3) {
                d.worstOffCentre = std::max(d.worstOffCentre, OffCentre(circuit, d.tracker->GetObject().Position()));
                // The first ten seconds after the green are left out, or the standing start would
                // count as the slowest speed.
                if (world.Clock().time > startAt + 10)
                    d.slowestAfterStart = std::min(d.slowestAfterStart, d.engine->CurrentSpeed());
            }
        }
    }
    EXPECT_TRUE(race.running);
    for (auto& d : drivers) {
        ASSERT_EQ(d.lapEnds.size(), 3u) << d.tracker->_cName << " finished " << d.lapEnds.size() << " laps";
        std::printf("%s: laps", d.tracker->_cName.c_str());
        // The first lap is measured from the green light, not from the loading of the scene.
        double last = startAt;
        for (double t : d.lapEnds) {
            std::printf(" %.2f s", t - last);
            last = t;
        }
        std::printf(", race %.2f s, widest %.1f m off the centre line, slowest %.0f mph\n", last - startAt,
                    d.worstOffCentre, d.slowestAfterStart);
        // The track is 14 m wide with 5 m of grass before the barriers.
        EXPECT_LT(d.worstOffCentre, 9.0f) << d.tracker->_cName;
        // A driver stuck against a barrier or spun round would drag this minimum down, even if he
        // finished his laps later.
        EXPECT_GT(d.slowestAfterStart, 15.0f) << d.tracker->_cName << " stopped on the way round";
    }
    EXPECT_TRUE(log.Errors().empty());

    // The player's car (its engine, its grip) on the same circuit alone, under the computer driver
    // at its hardest: it has the pace to beat the quickest of them.
    double quickestRival = 1e9;
    for (auto& d : drivers) quickestRival = std::min(quickestRival, d.lapEnds.back() - startAt);
    UiManager& again = StartRace();
    // The clock was not reset by the second load, so this race's times are taken from here.
    const double loadedAt = world.Clock().time;
    for (int k = 1; k < 4; ++k) again.car[k]->GetObject().SetActive(false);
    Object& player = again.car[0]->GetObject();
    // The keyboard control is switched off so that it does not drive the car against the AiControl
    // added below.
    player.GetComponent<CarControl>()->SetEnabled(false);
    // The same driver at its hardest: the player's car has the pace of the rivals' on normal.
    auto* quick = player.AddComponent<AiControl>();
    quick->difficulty = static_cast<int>(RaceDifficulty::Hard);
    // Half of the track's 14 m width.
    quick->_trackHalfWidth = 7;
    // A computer driver steers with the full lock; the narrowing at speed is the keys' aid.
    again.car[0]->_isPlayer = false;
    while (!again.finished && world.Clock().time < loadedAt + 600) world.Step(1 / 60.f);
    ASSERT_TRUE(again.finished);
    // The countdown is taken off, which makes this comparable with the rivals' times, also counted
    // from the green.
    const double playerRace = world.Clock().time - loadedAt - startAt;
    std::printf("the player's car under the hardest driver: race %.2f s, the quickest rival %.2f s\n", playerRace,
                quickestRival);
    EXPECT_LT(playerRace, quickestRival);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace

namespace {

// Adds lookups by path and a clock target to the race fixture, for the tests that check what is on
// screen at a given moment.
class RaceStartTest : public RaceSceneTest {
   protected:
    // An object by its path, inactive ones too.
    Object* At(const std::string& path) {
        size_t slash = path.find('/', 1);
        // A path with no second slash, such as "/UIRoot", names the root itself; otherwise the
        // rest of the path is looked up below it.
        std::string root = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        for (auto& r : world.Roots())
            if (r->name == root) return slash == std::string::npos ? r.get() : r->FindChild(path.substr(slash + 1));
        return nullptr;
    }
    bool Shown(const std::string& path) {
        Object* o = At(path);
        return o && o->ActiveInHierarchy();
    }
    // The target is an absolute clock time. Calls with times in rising order move the race on; one
    // already past does nothing.
    void RunTo(double seconds) {
        while (world.Clock().time + 1e-6 < seconds) world.Step(1 / 60.f);
    }
    std::string Text(const std::string& path) {
        Object* o = At(path);
        auto* l = o ? o->GetComponent<Label>() : nullptr;
        return l ? l->text : "<no label>";
    }
};

TEST_F(RaceStartTest, TheCountdownRunsFromTheGridAndHoldsEveryCarUntilGreen) {
    UiManager& race = StartRace();
    // Read from the race rather than written here, so the table below follows whatever the scene
    // sets.
    const float wait = race.waitTime;
    std::vector<Vec3> grid;
    // Where the cars stood before the first step, to show later that none crept forward on red.
    for (auto& c : race.car) grid.push_back(c->GetObject().Position());
    // The player floors it from the first frame.
    Input::SetKey("up", true);
    // The fly-over: no light, no place, nobody moves.
    while (Shown("/Cameras/Grid Dolly") && world.Clock().time < 30) {
        for (int k = 0; k < 3; ++k) EXPECT_FALSE(Shown("/Track/Gantry/StartLights/Light" + std::to_string(k)));
        world.Step(1 / 60.f);
        // An assertion, because the timetable below means nothing once the cars have been released
        // early.
        ASSERT_FALSE(race.running) << "released during the fly-over, at " << world.Clock().time;
        ASSERT_EQ(Text("/UIRoot/RaceInfo/Position"), "-");
    }
    ASSERT_FALSE(Shown("/Cameras/Grid Dolly"));
    EXPECT_TRUE(Shown("/Cameras/Chase Camera"));
    // The lights are timed from the end of the fly-over, so its length does not matter to the
    // cases.
    const double arrived = world.Clock().time;
    // Rows sit 0.05 s, three steps, either side of the changes: the second light comes at one
    // wait, the third between that and two waits, and at three waits the lights go out and the
    // race runs. The times rise from row to row, as RunTo cannot go back.
    struct Case {
        double after;
        bool l0, l1, l2, running;
    } cases[] = {
        {0.05, true, false, false, false},          {wait - 0.05, true, false, false, false},
        {wait + 0.05, true, true, false, false},    {2 * wait + 0.05, true, true, true, false},
        {3 * wait - 0.05, true, true, true, false}, {3 * wait + 0.05, false, false, false, true},
    };
    for (const auto& k : cases) {
        RunTo(arrived + k.after);
        SCOPED_TRACE(testing::Message() << k.after << " s after the fly-over");
        EXPECT_EQ(Shown("/Track/Gantry/StartLights/Light0"), k.l0);
        EXPECT_EQ(Shown("/Track/Gantry/StartLights/Light1"), k.l1);
        EXPECT_EQ(Shown("/Track/Gantry/StartLights/Light2"), k.l2);
        EXPECT_EQ(race.running, k.running);
        // The release of the cars and the race's own flag must change together, for rivals and
        // player alike.
        for (auto& c : race.car) EXPECT_EQ(c->_start, k.running);
        if (!k.running) {
            EXPECT_EQ(Text("/UIRoot/RaceInfo/Position"), "-");
            // The player's throttle has been held down since the first frame, so a car that was
            // not held would be well beyond 0.3 by now.
            for (size_t c = 0; c < race.car.size(); ++c)
                EXPECT_LT(Distance(race.car[c]->GetObject().Position(), grid[c]), 0.3f)
                    << "car " << c << " left on red";
        }
    }
    // The gantry shows green by a change of material, apart from the three light objects, which
    // are off by now.
    EXPECT_EQ(race.rendStartLight->materials[0], race.lightTextureG);
    // The place appears with the green light, and the player starts behind the three rivals.
    EXPECT_EQ(Text("/UIRoot/RaceInfo/Position"), "4");
    RunTo(arrived + 3 * wait + 2);
    EXPECT_GT(Distance(race.car[0]->GetObject().Position(), grid[0]), 3.0f) << "the green light releases the player";
    EXPECT_TRUE(Shown("/UIRoot/Speedometer"));
    EXPECT_TRUE(Shown("/UIRoot/CameraButtons"));
    // One sequence was started, although the race has gone through the whole countdown.
    EXPECT_EQ(race.lightSequences, 1);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RaceStartTest, TheSpeedReadsInThePlayersSavedUnit) {
    struct Case {
        const char* saved;
        const char* unit;
    } cases[] = {{"Mile", "mph"}, {"KM", "Km/h"}, {"", "Km/h"}};
    // The last row has an empty saved unit, which falls back to kilometres.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        // The unit is also held in shared state that outlives a scene; left filled by the row
        // before, it could hide the one saved here.
        TheManager::player.currentSpeedUnit.clear();
        store->SetString(TheManager::player.currentPlayerName + "DistanceUnit", c.saved);
        UiManager& race = StartRace();
        RunTo(world.Clock().time + 0.5);
        race.car[0]->Body()->SetVelocity(race.car[0]->GetObject().Forward() * 10);
        // Called directly, with no physics step after the velocity was set, so the label is
        // computed from exactly that speed.
        race.Update();
        EXPECT_EQ(Text("/UIRoot/Speedometer/Unit"), c.unit);
    }
}

TEST_F(RaceStartTest, PlacesCountTheCarsStrictlyAhead) {
    // The first number is the player's. The place is one more than the count of larger numbers:
    // with {5, 10, 30, 1} two are larger, giving 3. Equal progress does not cost a place, so {5,
    // 5, 5, 5} gives 1, and an empty list gives 1 as well.
    struct Case {
        std::vector<float> progress;
        int place;
    } cases[] = {
        {{10, 5, 3, 1}, 1},
        {{5, 10, 3, 1}, 2},
        {{5, 10, 30, 1}, 3},
        {{5, 10, 30, 7}, 4},
        {{5, 5, 5, 5}, 1},
        {{5, 5, 10, 1}, 2},
        {{5, 10, 10, 5}, 3},
        {{0, 0, 0, 1}, 2},
        {{5}, 1},
        {{5, 6}, 2},
        {{}, 1},
    };
    for (const auto& k : cases) EXPECT_EQ(UiManager::Place(k.progress), k.place);

    // In the race (its scene chooses English): the label, the player's tracker and the final text follow.
    UiManager& race = StartRace();
    const char* texts[] = {"You finished 1st.", "You finished 2nd.", "You finished 3rd.", "You finished 4th."};
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(UiManager::FinalText(p), texts[p - 1]);
    // The green light comes at about 11 s, so the race is under way and places are being shown.
    RunTo(14);
    // The player's 300 is behind 400 alone; 200 is behind him and the other 300 is a tie, which
    // makes second place.
    float d[] = {300, 400, 200, 300};
    for (int k = 0; k < 4; ++k) race.carControl[k]->_progressDistance = d[k];
    race.Posicao();
    EXPECT_EQ(Text("/UIRoot/RaceInfo/Position"), "2");
    EXPECT_EQ(race.carControl[0]->_startPosition, 2);
    EXPECT_EQ(Text("/UIRoot/FinalMenu/Result"), "You finished 2nd.");
}

TEST_F(RaceStartTest, SpeedLabelPadsKilometresShowsMilesAndZeroWhileReversing) {
    UiManager& race = StartRace();
    RunTo(1);
    CarEngine& player = *race.car[0];
    auto* body = player.GetObject().GetComponent<Rigidbody>();
    const Vec3 fwd = player.GetObject().Forward();
    // Kilometres are metres per second times 3.6, cut to a whole number and padded to three
    // digits: 1 m/s is 3.6 and reads 003. Miles are not padded: 10 m/s is about 22.4 and reads 22.
    // Going backwards reads 000 in either unit.
    struct Case {
        float mps;
        bool mph;
        const char* speed;
        const char* unit;
        const char* panel;
    } cases[] = {
        {1, false, "003", "Km/h", "003 Km/h"},  {10, false, "036", "Km/h", "036 Km/h"},
        {40, false, "144", "Km/h", "144 Km/h"}, {10, true, "22", "mph", "22 mph"},
        {-10, false, "000", nullptr, nullptr},  {-3, true, "000", nullptr, nullptr},
    };
    for (const auto& k : cases) {
        // Set on the race itself, so the unit can change between rows without loading the scene
        // again.
        race.useMph = k.mph;
        body->SetVelocity(fwd * k.mps);
        race.Update();
        EXPECT_EQ(Text("/UIRoot/Speedometer/Speed"), k.speed) << k.mps;
        // The reversing rows give no unit, and nothing is asked of the unit or the panel there.
        if (k.unit) {
            EXPECT_EQ(Text("/UIRoot/Speedometer/Unit"), k.unit) << k.mps;
            EXPECT_EQ(Text("/UIRoot/Cockpit/SpeedPanel"), k.panel) << k.mps;
        }
    }
}

TEST_F(RaceStartTest, TheRaceEndsWhenThePlayersLapPassesTheLastWhateverTheOthersDo) {
    UiManager& race = StartRace();
    RunTo(14);
    TrackManager& player = *race.carControl[0];
    const float lap = player.lapLength;
    // The player's tracker and the circuit must agree on the length of a lap, or the line worked
    // out below would be in the wrong place.
    EXPECT_NEAR(lap, world.FindComponent<WaypointManager>()->distances.back(), 0.5f);
    for (int k = 1; k < 4; ++k) race.carControl[k]->_progressDistance = 0;
    // One unit short of the end of the last lap: the counter already reads 3/3, but the race must
    // go on.
    player._progressDistance = race.totalLaps * lap - 1;
    Frames(1);
    EXPECT_FALSE(race.finished);
    EXPECT_EQ(Text("/UIRoot/RaceInfo/Lap"), "3/3");
    EXPECT_FALSE(Shown("/UIRoot/FinalMenu"));
    // Two units further on, past the line. The rivals are still at 0, so the player's lap alone
    // ends the race.
    player._progressDistance = race.totalLaps * lap + 1;
    Frames(1);
    EXPECT_TRUE(race.finished);
    EXPECT_TRUE(Shown("/UIRoot/FinalMenu"));
    EXPECT_TRUE(Shown("/Cameras/Final Camera"));
    EXPECT_FALSE(Shown("/UIRoot/CameraButtons"));
    EXPECT_FALSE(Shown("/UIRoot/Controls"));
    EXPECT_FALSE(Shown("/UIRoot/RaceMenu"));
    // The final camera takes over, so none of the three driving cameras may still be on.
    for (const char* cam : {"/Cameras/Chase Camera", "/Cameras/Driver Camera", "/Cameras/High Camera"})
        EXPECT_FALSE(Shown(cam)) << cam;
    EXPECT_EQ(Text("/UIRoot/FinalMenu/Result"), "You finished 1st.");
    // The rivals finishing later leave the result as it was at the line.
    for (int k = 1; k < 4; ++k) race.carControl[k]->_progressDistance = race.totalLaps * lap + 500;
    // If places were still being counted, three rivals 500 ahead would turn the result into fourth
    // within these frames.
    Frames(5);
    EXPECT_EQ(Text("/UIRoot/FinalMenu/Result"), "You finished 1st.");
    EXPECT_EQ(Text("/UIRoot/RaceInfo/Position"), "1");
}

TEST_F(RaceStartTest, CameraButtonCyclesAndTheDriverCameraSwitchesToTheInterior) {
    UiManager& race = StartRace();
    RunTo(14);
    CarEngine& player = *race.car[0];
    // The race starts on the chase camera, so the first press leads to the driver's. The fourth
    // step repeats the first, to show that the cycle closes.
    struct Step {
        const char* name;
        int interior;
    } steps[] = {{"Driver Camera", 1}, {"High Camera", 0}, {"Chase Camera", 0}, {"Driver Camera", 1}};
    for (const auto& s : steps) {
        race.NextCamera();
        Frames(1);
        EXPECT_EQ(Text("/UIRoot/CameraButtons/CameraName"), s.name);
        EXPECT_EQ(player.interiorActive, s.interior) << s.name;
        for (const char* cam : {"Chase Camera", "Driver Camera", "High Camera"})
            EXPECT_EQ(Shown(std::string("/Cameras/") + cam), std::string(cam) == s.name) << cam;
        // Speedometer and cockpit take turns: the cockpit is for the driver's view, where the
        // car's shell is hidden as well, and the speedometer for the two outside views.
        EXPECT_EQ(Shown("/UIRoot/Speedometer"), s.interior == 0);
        EXPECT_EQ(Shown("/UIRoot/Cockpit"), s.interior == 1);
        EXPECT_EQ(Shown("/Cars/Car3/Shell"), s.interior == 0);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RaceStartTest, TheRacesOwnTextsComeInTheChosenLanguage) {
    // change is the label's text before any press; cameras are the names that follow it, press by
    // press.
    struct Case {
        const char* lang;
        const char* change;
        const char* cameras[3];  // after one, two and three presses
        const char* first;
        const char* fourth;
    } cases[] = {
        {"en",
         "Change camera",
         {"Driver Camera", "High Camera", "Chase Camera"},
         "You finished 1st.",
         "You finished 4th."},
        {"zh", "切换视角", {"驾驶视角", "高空视角", "追车视角"}, "你获得第1名。", "你获得第4名。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // Chosen before the scene loads, as the label is expected in that language from the start.
        LanguageManager::SetLaunchLanguage(c.lang);
        UiManager& race = StartRace();
        EXPECT_EQ(Text("/UIRoot/CameraButtons/CameraName"), c.change);
        for (const char* name : c.cameras) {
            race.NextCamera();
            EXPECT_EQ(Text("/UIRoot/CameraButtons/CameraName"), name);
        }
        EXPECT_EQ(UiManager::FinalText(1), c.first);
        EXPECT_EQ(UiManager::FinalText(4), c.fourth);
        // Back to the default value of a new FlowState, because the language is shared and would
        // otherwise reach later tests.
        TheManager::flow.language = FlowState{}.language;
    }
}

}  // namespace

namespace {

// A race of any number of cars on a small circuit: the place reads the cars there are.
TEST_F(RaceSceneTest, ARaceOfOtherThanFourCarsPlacesWithoutFault) {
    // No car at all, the player alone, one rival, and more than the usual four.
    for (int cars : {0, 1, 2, 5}) {
        // Three waypoints form a closed triangle of about 341 units, enough for the trackers to
        // have a route. The label stands in for the race's place display.
        std::string json = R"([{"name": "W0", "position": [0, 0, 0]}, {"name": "W1", "position": [0, 0, 100]},
          {"name": "W2", "position": [100, 0, 100]},
          {"name": "Circuit", "components": [{"type": "WaypointManager", "waypoints": ["@/W0", "@/W1", "@/W2"]}]},
          {"name": "Pos", "components": [{"type": "Label"}]})";
        std::string list;
        for (int k = 0; k < cars; ++k) {
            json += R"(, {"name": "Car)" + std::to_string(k) + R"(", "components": [{"type": "CarEngine"},
              {"type": "TrackManager", "_waypointManager": "@/Circuit"}]})";
            // The comma goes before each entry but the first, so two cars give "@/Car0", "@/Car1"
            // and no cars give an empty but valid list.
            list += (k ? ", " : "") + std::string("\"@/Car") + std::to_string(k) + "\"";
        }
        json += R"(, {"name": "Race", "components": [{"type": "UiManager", "waitTime": 0.5, "pos1": "@/Pos",
            "car": [)" +
                list + "]}]}]";
        Load(json);
        // With waits of 0.5 s the three lights take 1.5 s, so the race is running well before the
        // 7 s are over.
        world.RunSeconds(7);
        auto* race = Get<UiManager>("Race");
        ASSERT_NE(race, nullptr);
        EXPECT_TRUE(race->running) << cars << " cars";
        ASSERT_EQ(race->carControl.size(), static_cast<size_t>(cars));
        // Car 1 is ahead at 50 and the others are level at 10. With two or five cars one is ahead
        // of the player, so he is second; alone he is first.
        for (int k = 0; k < cars; ++k) race->carControl[k]->_progressDistance = k == 1 ? 50.0f : 10.0f;
        race->Posicao();
        // Without a car there is no player to place, so that round just has to start the race and
        // log no error.
        if (cars > 0) {
            EXPECT_EQ(Get<Label>("Pos")->text, cars > 1 ? "2" : "1") << cars << " cars";
        }
        // The next round uses the same object names, so this one's must be gone before its
        // lookups.
        for (auto& r : world.Roots()) world.Destroy(r.get());
        Frames(1);
    }
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace

namespace {

// Each race has its gate in the free-roam city; the street race's stands on the plaza beside the
// street circuit's start line, on the city's own streets.
TEST_F(RaceSceneTest, TheFreeRoamCityHoldsAGateToEachRaceTheStreetOneBesideItsStartLine) {
    ASSERT_TRUE(world.LoadSceneNow("Freeroam"));
    std::map<std::string, Vec3> gates;
    // Positions are copied out by scene name, because the gates are destroyed before the street
    // circuit is loaded.
    for (RaceEntrance* g : world.FindComponents<RaceEntrance>()) gates[g->sceneName] = g->GetObject().Position();
    ASSERT_EQ(gates.size(), 2u);
    ASSERT_TRUE(gates.count("Race"));
    ASSERT_TRUE(gates.count("StreetRace"));
    for (auto& r : world.Roots()) world.Destroy(r.get());
    Frames(1);
    ASSERT_TRUE(world.LoadSceneNow("StreetRace"));
    // Distance 0 on the route is the start line.
    Vec3 line = world.FindComponent<WaypointManager>()->GetRoutePosition(0);
    // The two positions come from different scenes and can be compared since both are laid out on
    // the same city streets. Height is left out.
    const float away = std::hypot(gates["StreetRace"].x - line.x, gates["StreetRace"].z - line.z);
    EXPECT_LT(away, 60.0f) << "the gate is " << away << " m from the start line";
}

// The free-roam gates, one to each race: the player's car crossing a gate's trigger opens its race
// through the loader, once; anything else crossing it does nothing.
TEST_F(RaceSceneTest, EachGateTakesThePlayersCarToItsOwnRaceThroughTheLoader) {
    // Two gates, each crossed by an untagged car and by one tagged Player; just the tag decides
    // whether the race opens.
    struct Case {
        const char* gate;
        const char* race;
        const char* tag;
        bool opens;
    } cases[] = {{"Misc/RaceEntrance", "Race", "Untagged", false},
                 {"Misc/RaceEntrance", "Race", "Player", true},
                 {"Misc/StreetRaceEntrance", "StreetRace", "Untagged", false},
                 {"Misc/StreetRaceEntrance", "StreetRace", "Player", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.gate << ", car tagged " << k.tag);
        // Shared state: a name left by the row before would look like a gate that had opened.
        TheManager::flow.sceneNameToLoad.clear();
        // The ground's top is at height 0 and the gate stands at the origin. The car starts 12 m
        // before it, with its underside half a metre above the ground.
        Load(
            R"([{"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [200, 1, 200]}]},
          {"name": "Gate", "template": ")" +
            std::string(k.gate) + R"(", "position": [0, 0, 0]},
          {"name": "Car", "tag": ")" +
            std::string(k.tag) + R"(", "position": [0, 1, -12],
           "components": [{"type": "Rigidbody", "mass": 1000}, {"type": "BoxCollider", "size": [1.8, 1, 4]}]}])");
        Frames(2);
        // At 15 m/s the 12 m take about 0.8 s if nothing slows the car, well inside the 2 s run
        // below.
        Get<Rigidbody>("Car")->SetVelocity({0, 0, 15});
        world.RunSeconds(2);
        EXPECT_EQ(TheManager::flow.sceneNameToLoad, k.opens ? k.race : "");
        // Either scene counts as opened, since the loader may already have handed over to the race
        // by the time this is checked.
        EXPECT_EQ(world.ActiveSceneName() == "SceneLoader" || world.ActiveSceneName() == k.race, k.opens);
        for (auto& r : world.Roots()) world.Destroy(r.get());
        Frames(1);
    }
    // The last row leaves a scene name behind, which must not reach the tests that run after this
    // one.
    TheManager::flow.sceneNameToLoad.clear();
}

}  // namespace
