// How every car of the game drives on a long flat road: 0-100 km/h, top speed against the
// configured one, what it still gains just below it, and the stop from 100 km/h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/SettingsStore.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarPerformance.h"
#include "game/core/Prefs.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"

namespace {

// Builds a small world with one long road and one car, drives it by setting the pedals frame by
// frame, and compares the resulting times, speeds and distances. A DrivingFeel sets up the road,
// the car and its upgrade levels, and its measuring methods then run the world and return figures.
// The car's performance is worked out from global game state, which each construction and
// destruction resets, so a car has to be measured before the next one is built.
constexpr float kFrame = 1.0f / 60;
constexpr float kG = 9.81f;

// Zero throughout is the stock car; the tests name only the levels they raise.
struct Levels {
    int engine = 0, turbo = 0, tire = 0, transmission = 0;
};

// -1 marks a figure that was not reached, so a test has to check for it before it asks for a small
// value.
struct Figures {
    float zeroToHundred = -1;  // s
    float topSpeed = 0;        // km/h after the long run
    float configured = 0;      // the controller's maxSpeed
    float lastTenG = 0;        // largest acceleration, in g, once within 10 km/h of the configured top speed
    float stopMetres = -1;     // 100-0 km/h
    float mass = 0;
};

class DrivingFeel {
   public:
    explicit DrivingFeel(const std::string& id, const Levels& levels = {}) {
        ResetGameStateForTests();
        world.SetStore(store.get());
        eng::Object* road = world.CreateObject("Road");
        // The road is 20000 m long and centred at 9000, so it runs from -1000 to 19000, with its
        // surface at height 0. The car starts 50 m from the near end and has 19950 m ahead, enough
        // to average about 478 km/h for the 150 seconds of the long run.
        road->SetPosition({0, -0.5f, 9000});
        road->AddComponent<eng::BoxCollider>()->size = {60, 1, 20000};
        auto t = world.GetResources().Load<eng::Template>("CarPrefabs/" + id + "_Car");
        if (!t) throw std::runtime_error("no template for car " + id);
        car = world.Instantiate(*t->Root(), {0, 0.05f, -950}, eng::Quat::Identity());
        vc = car->GetComponent<eng::VehicleController>();
        rb = car->GetComponent<eng::Rigidbody>();
        TheManager::rig.vehicleController = vc;
        TheManager::rig.carKeeper = car->GetComponent<CarKeeper>();
        TheManager::car.currentCarID = id;
        // Keys start with the car's id, as in 090CurrentEngineLevel. The levels and the TheManager
        // entries above have to be set before the performance is worked out from them.
        Prefs::SetInt(id + "CurrentEngineLevel", levels.engine);
        Prefs::SetInt(id + "CurrentTurboLevel", levels.turbo);
        Prefs::SetInt(id + "CurrentTireLevel", levels.tire);
        Prefs::SetInt(id + "CurrentTransmissionLevel", levels.transmission);
        CarPerformance::SetCarPerformance();
        // One second for the car to drop the last few centimetres and settle on its wheels before
        // anything is measured.
        world.RunFrames(60, kFrame);
    }
    ~DrivingFeel() { ResetGameStateForTests(); }

    float Kmh() const { return rb->Velocity().Length() * 3.6f; }

    Figures Measure() {
        Figures f;
        f.configured = vc->maxSpeed;
        f.mass = rb->mass;
        vc->gasInput = 1;
        float previous = Kmh();
        for (int i = 0; i < 150 * 60; ++i) {
            world.RunFrames(1, kFrame);
            float now = Kmh();
            // Frame i has just ended, so the time is i + 1 frames: i = 599 gives 10 seconds. Only
            // the first crossing counts.
            if (f.zeroToHundred < 0 && now >= 100) f.zeroToHundred = (i + 1) * kFrame;
            // Over a quarter second, so one physics step more or less in a frame does not show.
            if (i % 15 == 14) {
                // Counts a window only if it began within 10 km/h of the configured speed. A gain
                // of 0.9 km/h in a quarter second is 0.9 / 3.6 / 0.25 / 9.81, about 0.102 g. A car
                // that never gets that close leaves the figure at 0.
                if (previous >= f.configured - 10)
                    f.lastTenG = std::max(f.lastTenG, (now - previous) / 3.6f / 0.25f / kG);
                previous = now;
            }
        }
        f.topSpeed = Kmh();
        if (getenv("DBG"))
            std::printf("gear %d rpm %.0f thr %.2f drag %.3f final %.2f shifting %d\n", vc->currentGear, vc->engineRPM,
                        vc->throttle, vc->dragCoefficient, vc->FinalDrive(), vc->changingGear);
        // Back down to 100 off the gas, then the full stop.
        vc->gasInput = 0;
        vc->brakeInput = 0.3f;
        while (Kmh() > 100) world.RunFrames(1, kFrame);
        vc->brakeInput = 1;
        // Taken at the moment full braking begins, so the gentle slowing down to 100 is not part
        // of the distance.
        eng::Vec3 from = car->Position();
        // Ends at 0.5 km/h because a simulated car may creep and never reach exactly zero; 20
        // seconds is the upper bound.
        for (int i = 0; i < 20 * 60 && Kmh() > 0.5f; ++i) world.RunFrames(1, kFrame);
        f.stopMetres = eng::Distance(from, car->Position());
        vc->brakeInput = 0;
        return f;
    }

    float ZeroToHundred() {
        vc->gasInput = 1;
        for (int i = 0; i < 30 * 60; ++i) {
            world.RunFrames(1, kFrame);
            if (Kmh() >= 100) return (i + 1) * kFrame;
        }
        return -1;
    }

    // Declared before the world, so it is destroyed after it and the world's pointer to it stays
    // valid throughout.
    std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
    eng::World world;
    eng::Object* car = nullptr;
    eng::VehicleController* vc = nullptr;
    eng::Rigidbody* rb = nullptr;
};

class ControlsDrivingFeelTest : public ::testing::Test {
   protected:
    // An error logged during the drive fails the test even if the figures are good. The message is
    // only evaluated on failure, when the list is not empty.
    void TearDown() override { EXPECT_TRUE(log.Errors().empty()) << log.Errors().front(); }
    eng::LogCapture log;
};

}  // namespace

TEST_F(ControlsDrivingFeelTest, EveryCarApproachesItsTopSpeedAndStopsFromHundredInThirtyFiveToFiftyMetres) {
    std::string table = "car  mass  0-100s  top/configured km/h  last10 g  100-0 m\n";
    std::vector<std::pair<float, float>> massAndStop;
    for (const char* id : {"010", "020", "030", "040", "050", "060", "070", "080", "090"}) {
        DrivingFeel d(id);
        Figures f = d.Measure();
        char line[160];
        std::snprintf(line, sizeof line, "%s  %4.0f  %6.2f  %6.1f/%6.1f  %8.3f  %7.1f\n", id, f.mass, f.zeroToHundred,
                      f.topSpeed, f.configured, f.lastTenG, f.stopMetres);
        table += line;
        // Puts the car's whole row of figures into the message of a failed check.
        SCOPED_TRACE(line);
        EXPECT_GT(f.zeroToHundred, 0);
        // Three per cent either way: a car configured for 250 km/h has to end between 242.5 and
        // 257.5.
        EXPECT_NEAR(f.topSpeed, f.configured, f.configured * 0.03f);
        EXPECT_LT(f.lastTenG, 0.1f);
        EXPECT_GE(f.stopMetres, 35);
        EXPECT_LE(f.stopMetres, 50);
        if (std::string(id) == "090") {
            EXPECT_GE(f.zeroToHundred, 6);
            EXPECT_LE(f.zeroToHundred, 10);
        }
        massAndStop.push_back({f.mass, f.stopMetres});
    }
    std::printf("%s", table.c_str());
    RecordProperty("table", table);
    // The heaviest car needs clearly more road than the lightest one.
    std::sort(massAndStop.begin(), massAndStop.end());
    // The pairs are sorted by mass first, so the ends of the list are the lightest and the
    // heaviest car.
    EXPECT_GT(massAndStop.back().second, massAndStop.front().second + 2);
}

TEST_F(ControlsDrivingFeelTest, UpgradesAreFelt) {
    struct Case {
        const char* what;
        Levels levels;
    };
    const Case cases[] = {{"engine 10", {.engine = 10}},
                          {"turbo 10", {.turbo = 10}},
                          {"engine and turbo 20", {.engine = 20, .turbo = 20}}};
    float stock = DrivingFeel("090").ZeroToHundred();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrivingFeel d("090", c.levels);
        float t = d.ZeroToHundred();
        // A car that never reached 100 returns -1, which would pass the comparison below as a very
        // quick time.
        EXPECT_GT(t, 0);
        EXPECT_LT(t, stock - 0.3f) << "stock " << stock;
    }
    // Fully built, the car still settles at its (raised) top speed instead of hitting it.
    DrivingFeel full("090", {.engine = 20, .turbo = 20, .tire = 20, .transmission = 20});
    Figures f = full.Measure();
    // The configured speed is read from this car after its upgrades, so the comparison uses the
    // raised top speed.
    EXPECT_NEAR(f.topSpeed, f.configured, f.configured * 0.03f);
    EXPECT_LT(f.lastTenG, 0.1f);
    // Better tyres stop shorter.
    Figures grippy = DrivingFeel("090", {.tire = 20}).Measure();
    Figures plain = DrivingFeel("090").Measure();
    EXPECT_LT(grippy.stopMetres, plain.stopMetres - 1.5f);
}
