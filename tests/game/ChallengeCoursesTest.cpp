// Every level-0 course is won by the starter car, driven through the physics by a simple driver
// that steers for the next checkpoint (or box) and slows for the turns; and none is won by a car
// that only holds the gas. The map scenes' challenges keep levels of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ChallengeFixture.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/TheManager.h"

namespace {

class ChallengeCourses : public Challenges {
   protected:
    // Drives toward `target` for one frame.
    void DriveToward(eng::Vec3 target, float cruise) {
        eng::VehicleController& vc = *mc->vehicleController;
        eng::Object& car = *TheManager::rig.carObject;
        const eng::Vec3 p = car.Position();
        const float desired = std::atan2(target.x - p.x, target.z - p.z) * 57.29578f;
        float err = desired - car.EulerAngles().y;
        while (err > 180) err -= 360;
        while (err < -180) err += 360;
        const float distance = std::hypot(target.x - p.x, target.z - p.z);
        const float speed = std::fabs(vc.speed);
        float wanted = std::fabs(err) > 35 ? 28 : distance < 35 ? 45 : cruise;
        vc.steerInput = std::clamp(err / 25.0f, -1.0f, 1.0f);
        vc.gasInput = speed < wanted ? 1.0f : 0.0f;
        vc.brakeInput = speed > wanted + 12 ? 1.0f : 0.0f;
        vc.handbrakeInput = 0;
        world->RunFrames(1);
    }
    void OpenIn(const std::string& scene) {
        mc = &FreeroamFixture::Open(scene);
        world->RunFrames(1);
    }
    std::string KeyOf(const std::string& marker) { return mc->challengeFlow->LevelKey(Record(marker)); }
    bool Won(const std::string& levelKey) { return store->GetInt(levelKey) > 0; }
    bool Failed() {
        return mc->challengeFlow->eventFailedParent && mc->challengeFlow->eventFailedParent->ActiveInHierarchy();
    }

    // Follows the moving checkpoint until the run is won or lost; returns the seconds it took.
    // Drives the course gate by gate until the level moves past `level`, the run fails or `limit`
    // seconds pass; the seconds driven.
    float RunCheckpoints(const std::string& levelKey, float limit, int level = 0) {
        int frames = 0;
        while (store->GetInt(levelKey) <= level && !Failed() && frames < limit * 60) {
            DriveToward(mc->checkpointCourses->checkpointCollider->Position(), 75);
            ++frames;
        }
        return frames / 60.0f;
    }
};

TEST_F(ChallengeCourses, EveryLevelZeroTimeTrialIsWonByTheStarterCar) {
    struct Case {
        const char* scene;
        int trials;
    };
    for (const Case c : {Case{"Freeroam", 7}, Case{"Canyon", 1}, Case{"Coast", 1}}) {
        OpenIn(c.scene);
        store->SetInt("Cash", 1000000);
        for (int n = 0; n < c.trials; ++n) {
            const std::string name = "TimeTrial" + std::to_string(n);
            SCOPED_TRACE(std::string(c.scene) + " " + name);
            const std::string key = KeyOf(name);
            const float allowed = Record(name).time;
            Accept(name);
            RunToGo();
            const float took = RunCheckpoints(key, allowed + 5);
            EXPECT_TRUE(Won(key)) << "not won in " << allowed << " s";
            EXPECT_LT(took, allowed);
            std::printf("%s %s: %.1f s of %.0f s\n", c.scene, name.c_str(), took, allowed);
            Seconds(8);
            mc->challengeFlow->FinishedContinue();
            Seconds(1);
        }
    }
}

// The level-1 routes run further, through other districts, on less time for their length; the
// starter car driven well still makes them.
TEST_F(ChallengeCourses, EveryLevelOneTimeTrialIsWonByTheStarterCar) {
    struct Case {
        const char* scene;
        const char* prefix;
        int trials;
    };
    for (const Case c : {Case{"Freeroam", "", 7}, Case{"Canyon", "Canyon", 1}, Case{"Coast", "Coast", 1}}) {
        for (int n = 0; n < c.trials; ++n)
            store->SetInt(std::string(c.prefix) + "TimeTrialLevel" + std::to_string(n), 1);
        OpenIn(c.scene);
        store->SetInt("Cash", 1000000);
        for (int n = 0; n < c.trials; ++n) {
            const std::string name = "TimeTrial" + std::to_string(n);
            SCOPED_TRACE(std::string(c.scene) + " " + name);
            const std::string key = KeyOf(name);
            const float allowed = Record(name).time;
            EXPECT_EQ(Record(name).loseCash, 1500 + 100 * n) << "the level-1 marker stands";
            Accept(name);
            RunToGo();
            const float took = RunCheckpoints(key, allowed + 5, 1);
            EXPECT_EQ(store->GetInt(key), 2) << "not won in " << allowed << " s";
            std::printf("level 1 %s %s: %.1f s of %.0f s\n", c.scene, name.c_str(), took, allowed);
            Seconds(8);
            mc->challengeFlow->FinishedContinue();
            Seconds(1);
        }
    }
}

// A player who holds the gas and never steers wins none of the level-0 courses: each turns, and a
// street show's point boxes stand off the line a car holds.
TEST_F(ChallengeCourses, NoLevelZeroCourseIsWonOnTheGasAlone) {
    struct Case {
        const char* scene;
        const char* marker;
    };
    const Case cases[] = {
        {"Freeroam", "TimeTrial0"},    {"Freeroam", "TimeTrial1"},    {"Freeroam", "TimeTrial2"},
        {"Freeroam", "TimeTrial3"},    {"Freeroam", "TimeTrial4"},    {"Freeroam", "TimeTrial5"},
        {"Freeroam", "TimeTrial6"},    {"Freeroam", "Parkour0"},      {"Freeroam", "Parkour1"},
        {"Freeroam", "Parkour2"},      {"Freeroam", "Parkour3"},      {"Freeroam", "Parkour4"},
        {"Freeroam", "StreetShow0"},   {"Freeroam", "StreetShow1"},   {"Freeroam", "StreetShow2"},
        {"Freeroam", "StreetShow3"},   {"Freeroam", "DriftExtreme0"}, {"Freeroam", "DriftExtreme1"},
        {"Freeroam", "DriftExtreme2"}, {"Freeroam", "DriftExtreme3"}, {"Canyon", "TimeTrial0"},
        {"Canyon", "StreetShow0"},     {"Canyon", "DriftExtreme0"},   {"Coast", "TimeTrial0"},
        {"Coast", "StreetShow0"},      {"Coast", "DriftExtreme0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.marker);
        OpenIn(c.scene);
        store->SetInt("Cash", 1000000);
        const std::string key = KeyOf(c.marker);
        EventProperties& e = Record(c.marker);
        // A course with a clock is over when it runs out; one without gets a minute.
        const bool timed = e.time > 0 && !e.driftCheckpointMode;
        const float limit = timed ? e.time + 3 : 60;
        Accept(c.marker);
        RunToGo();
        eng::VehicleController& vc = *mc->vehicleController;
        for (int frame = 0; frame < limit * 60 && !Won(key) && !Failed(); ++frame) {
            vc.gasInput = 1;
            vc.steerInput = 0;
            vc.brakeInput = 0;
            vc.handbrakeInput = 0;
            world->RunFrames(1);
        }
        EXPECT_FALSE(Won(key));
        if (timed) {
            EXPECT_TRUE(Failed()) << "the clock ran out without the failure screen";
        }
    }
}

// A map's challenge is won there and moves only that map's marker: the city's marker of the same
// kind and number stays at its level, and the map's next visit offers the next level.
TEST_F(ChallengeCourses, AMapsWinRaisesItsOwnLevelOnly) {
    OpenIn("Canyon");
    store->SetInt("Cash", 1000000);
    EXPECT_EQ(KeyOf("TimeTrial0"), "CanyonTimeTrialLevel0");
    const float levelZeroTime = Record("TimeTrial0").time;
    Accept("TimeTrial0");
    RunToGo();
    RunCheckpoints("CanyonTimeTrialLevel0", levelZeroTime + 5);
    ASSERT_EQ(store->GetInt("CanyonTimeTrialLevel0"), 1);
    EXPECT_EQ(store->GetInt("TimeTrialLevel0"), 0);
    Seconds(8);
    mc->challengeFlow->FinishedContinue();
    Seconds(1);
    // The replacement marker, at once and on the next visit, is the map's level-1 challenge.
    EXPECT_NE(Record("TimeTrial0").time, levelZeroTime);
    OpenIn("Canyon");
    EXPECT_NE(Record("TimeTrial0").time, levelZeroTime);
    EXPECT_GT(Record("TimeTrial0").loseCash, 500);

    OpenIn("Freeroam");
    EXPECT_EQ(KeyOf("TimeTrial0"), "TimeTrialLevel0");
    EXPECT_EQ(Record("TimeTrial0").loseCash, 500) << "the city's time trial 0 is still at level 0";
}

TEST_F(ChallengeCourses, EveryLevelZeroParkourIsWonByTheStarterCar) {
    Open();
    store->SetInt("Cash", 1000000);
    for (int n = 0; n < 5; ++n) {
        const std::string name = "Parkour" + std::to_string(n);
        SCOPED_TRACE(name);
        Accept(name);
        RunToGo();
        RunCheckpoints("ParkourLevel" + std::to_string(n), 90);
        EXPECT_TRUE(Won("ParkourLevel" + std::to_string(n)));
        Seconds(8);
        mc->challengeFlow->FinishedContinue();
        Seconds(1);
    }
}

TEST_F(ChallengeCourses, EveryLevelZeroStreetShowIsWonByTheStarterCar) {
    struct Case {
        const char* scene;
        int n;
    };
    for (const Case c : {Case{"Freeroam", 0}, Case{"Freeroam", 1}, Case{"Freeroam", 2}, Case{"Freeroam", 3},
                         Case{"Canyon", 0}, Case{"Coast", 0}}) {
        OpenIn(c.scene);
        store->SetInt("Cash", 1000000);
        const std::string name = "StreetShow" + std::to_string(c.n);
        const std::string key = KeyOf(name);
        SCOPED_TRACE(std::string(c.scene) + " " + name);
        Accept(name);
        RunToGo();
        int frames = 0;
        const float limit = mc->eventProperties->time;
        while (!Won(key) && !Failed() && frames < (limit + 5) * 60) {
            // The nearest point box still standing ahead of the car.
            eng::Object& car = *TheManager::rig.carObject;
            const eng::Vec3 p = car.Position(), fwd = car.Forward();
            eng::Object* best = nullptr;
            float bestD = 1e9f;
            for (auto& child : mc->pointsCourses->streetShowParent->Children()) {
                if (child->tag != "pointbox" || !child->ActiveSelf()) continue;
                const eng::Vec3 b = child->Position();
                const float ahead = (b.x - p.x) * fwd.x + (b.z - p.z) * fwd.z;
                const float d = std::hypot(b.x - p.x, b.z - p.z);
                if (ahead > 2 && d < bestD) {
                    bestD = d;
                    best = child.get();
                }
            }
            if (!best) break;
            DriveToward(best->Position(), 55);
            ++frames;
        }
        EXPECT_TRUE(Won(key)) << "points " << mc->scoring->smashPoints << " of "
                              << mc->pointsCourses->requiredPointsToComplete;
    }
}

// A speed camera's bought reductions belong to its map, as its level does.
TEST_F(ChallengeCourses, AMapsSpeedCameraKeepsItsOwnReduction) {
    OpenIn("Canyon");
    const std::string level = std::to_string(TheManager::currentEventLevel());
    auto required = [this] {
        return Marker("SpeedCamera0").GetComponentInChildren<SpeedCameraKeeper>()->requiredSpeed;
    };
    const float stock = required();
    store->SetInt(level + "SpeedCamera0LowerSpeed", 2);
    OpenIn("Canyon");
    EXPECT_EQ(required(), stock) << "the city's reduction is not the canyon's";
    store->SetInt(level + "CanyonSpeedCamera0LowerSpeed", 1);
    OpenIn("Canyon");
    EXPECT_EQ(required(), stock - 10);
    OpenIn("Freeroam");
    EXPECT_EQ(required(), 80 - 20) << "the city's camera 0 keeps its own";
}

}  // namespace
