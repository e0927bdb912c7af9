// Every level-0 course is won by the starter car, driven through the physics by a simple driver
// that steers for the next checkpoint (or box) and slows for the turns.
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
    bool Won(const std::string& levelKey) { return store->GetInt(levelKey) > 0; }
    bool Failed() {
        return mc->challengeFlow->eventFailedParent && mc->challengeFlow->eventFailedParent->ActiveInHierarchy();
    }

    // Follows the moving checkpoint until the run is won or lost; returns the seconds it took.
    float RunCheckpoints(const std::string& levelKey, float limit) {
        int frames = 0;
        while (!Won(levelKey) && !Failed() && frames < limit * 60) {
            DriveToward(mc->checkpointCourses->checkpointCollider->Position(), 75);
            ++frames;
        }
        return frames / 60.0f;
    }
};

TEST_F(ChallengeCourses, EveryLevelZeroTimeTrialIsWonByTheStarterCar) {
    Open();
    store->SetInt("Cash", 1000000);
    for (int n = 0; n < 7; ++n) {
        const std::string name = "TimeTrial" + std::to_string(n);
        SCOPED_TRACE(name);
        const float allowed = Record(name).time;
        Accept(name);
        RunToGo();
        const float took = RunCheckpoints("TimeTrialLevel" + std::to_string(n), allowed + 5);
        EXPECT_TRUE(Won("TimeTrialLevel" + std::to_string(n))) << "not won in " << allowed << " s";
        EXPECT_LT(took, allowed);
        std::printf("%s: %.1f s of %.0f s\n", name.c_str(), took, allowed);
        Seconds(8);
        mc->challengeFlow->FinishedContinue();
        Seconds(1);
    }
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
    Open();
    store->SetInt("Cash", 1000000);
    for (int n = 0; n < 4; ++n) {
        const std::string name = "StreetShow" + std::to_string(n);
        const std::string key = "StreetShowLevel" + std::to_string(n);
        SCOPED_TRACE(name);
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
        Seconds(8);
        mc->challengeFlow->FinishedContinue();
        Seconds(1);
    }
}

}  // namespace
