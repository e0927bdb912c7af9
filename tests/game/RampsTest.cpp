// Every ramp of every world driven at, as a player comes to it: from the road behind it, the
// gas held and the wheel kept on the ramp's line; from both sides where it has two slopes. Each
// run must fly the ramp or get past it; the flights, stock and fully built, cover every jump tier.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DriveFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/car/CarPerformance.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"

using eng::Vec3;

namespace {

struct RampCase {
    const char* scene;
    const char* ramp;
    const char* zoneOn;  // the zone operation that shows the ramp's area, if any
    float runUp;         // metres of road behind the toe
};

const RampCase kRamps[] = {
    {"Freeroam", "RampAvenue", nullptr, 140},
    {"Freeroam", "RampStreet", nullptr, 140},
    {"Freeroam", "RampPort", "EnablePort", 150},
    {"Freeroam", "RampRunway", "EnableAirport", 580},
    {"Freeroam", "RampApron", "EnableAirport", 110},
    {"Freeroam", "RampOffroad", "EnableOffroad", 120},
    {"Canyon", "CanyonRamp", nullptr, 80},
    {"Canyon", "CanyonKicker", nullptr, 80},
    {"Coast", "CoastRamp", nullptr, 140},
    {"Coast", "CoastCliffRamp", nullptr, 140},
};

struct RampRun {
    bool passed = false;
    float flight = 0;  // the longest jump score of the run
};

class RampsTest : public DriveFixture {
   protected:
    void Open(const std::string& scene, bool upgraded) {
        const std::string id = TheManager::car.currentCarID;
        for (const char* part : {"Engine", "Turbo", "Tire", "Transmission", "Nitro", "Suspension"})
            Prefs::SetInt(id + "Current" + part + "Level", upgraded ? 20 : 0);
        ASSERT_TRUE(world->LoadSceneNow(scene));
        world->RunFrames(90, kFrame);
        mc = world->FindComponent<MenuController>();
        cc = world->FindComponent<CarCollision>();
        vc = TheManager::rig.vehicleController.Get();
        car = TheManager::rig.carObject.Get();
        body = car->GetComponent<eng::Rigidbody>();
        CarPerformance::SetCarPerformance();
    }
    // What the car faces, for the message of a run that stopped.
    std::string WhatIsAhead() {
        eng::RaycastHit hit;
        if (eng::PhysicsWorld::Ensure(*world).Raycast(car->Position() + Vec3{0, 0.5f, 0}, car->Forward(), 8, &hit,
                                                      body) &&
            hit.collider)
            return hit.collider->GetObject().Path();
        return "nothing";
    }
    float GroundBelow(Vec3 p) {
        eng::RaycastHit hit;
        if (eng::PhysicsWorld::Ensure(*world).Raycast(p + Vec3{0, 80, 0}, {0, -1, 0}, 200, &hit, body))
            return hit.point.y;
        return 0;
    }
    // Along the ramp's line from `toe` toward `heading`, the gas held from a standing start.
    RampRun DriveAt(Vec3 toe, float heading, float runUp, float pastToe, float seconds) {
        const float h = heading * 3.14159265f / 180;
        const Vec3 fwd{std::sin(h), 0, std::cos(h)};
        const Vec3 side{fwd.z, 0, -fwd.x};
        Vec3 start = toe - fwd * runUp;
        start.y = GroundBelow(start) + 0.8f;
        car->SetPositionAndRotation(start, eng::Quat::Euler(0, heading, 0));
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
        Frames(30);
        RampRun run;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            const Vec3 p = car->Position() - toe;
            const float along = p.x * fwd.x + p.z * fwd.z;
            const float off = p.x * side.x + p.z * side.z;
            const Vec3 f = car->Forward();
            const float yawError = std::atan2(f.x * side.x + f.z * side.z, f.x * fwd.x + f.z * fwd.z);
            vc->gasInput = 1;
            vc->steerInput = std::clamp(-0.08f * off - 1.5f * yawError, -1.0f, 1.0f);
            Frames(1);
            if (mc->scoring->jumpActivated) run.flight = std::max(run.flight, mc->scoreToShow);
            if (along > pastToe && cc->grounded) {
                run.passed = true;
                break;
            }
        }
        vc->gasInput = 0;
        vc->steerInput = 0;
        return run;
    }
};

TEST_F(RampsTest, EveryRampFliesFromTheRoadAndTheFlightsReachEveryTier) {
    float bestStock = 0, bestFull = 0;
    std::vector<float> flights;
    std::printf("%-10s %-15s %-9s %10s %10s\n", "world", "ramp", "way", "stock m", "full m");
    for (const RampCase& rc : kRamps) {
        for (int way = 0; way < 2; ++way) {
            float metres[2] = {0, 0};
            bool twoWay = true;
            for (int upgraded = 0; upgraded < 2; ++upgraded) {
                SCOPED_TRACE(std::string(rc.scene) + " " + rc.ramp + (way ? " back" : " front") +
                             (upgraded ? " full" : " stock"));
                Open(rc.scene, upgraded == 1);
                if (rc.zoneOn) mc->InvokeZoneOperation(rc.zoneOn);
                Frames(3);
                eng::Object* ramp = world->Find(rc.ramp);
                ASSERT_NE(ramp, nullptr);
                eng::Object* wedge = ramp->FindChild("Wedge");
                ASSERT_NE(wedge, nullptr);
                twoWay = ramp->FindChild("WedgeBack") != nullptr;
                const float length = wedge->LocalScale().z;
                const float width = wedge->LocalScale().x;
                const float heading = ramp->EulerAngles().y + (way ? 180.0f : 0.0f);
                // A kicker is flown both ways; a one-way ramp is passed on the other lane.
                const bool passBy = way == 1 && !twoWay;
                const Vec3 toe = ramp->TransformPoint({passBy ? -(width / 2 + 6) : 0.0f, 0,
                                                       way == 0 ? -length / 2 : (twoWay ? length * 1.5f : length / 2)});
                const float rampLength = twoWay ? 2 * length : length;
                RampRun run = DriveAt(toe, heading, rc.runUp, rampLength + 25, 40);
                EXPECT_TRUE(run.passed) << "the car did not get past the ramp; it stopped at " << car->Position().x
                                        << ", " << car->Position().y << ", " << car->Position().z << " against "
                                        << WhatIsAhead();
                if (!passBy) {
                    EXPECT_GT(run.flight, 5.0f) << "the car did not fly";
                    flights.push_back(run.flight);
                    (upgraded ? bestFull : bestStock) = std::max(upgraded ? bestFull : bestStock, run.flight);
                }
                metres[upgraded] = run.flight;
            }
            std::printf("%-10s %-15s %-9s %10.1f %10.1f\n", rc.scene, rc.ramp,
                        way == 0 ? "front" : (twoWay ? "back" : "passed by"), metres[0], metres[1]);
        }
    }
    // Every tier of the praise has a ramp that reaches it; the longest only with upgrades.
    for (float tier : {10.0f, 20.0f, 50.0f, 100.0f, 200.0f, 500.0f}) {
        SCOPED_TRACE(tier);
        EXPECT_TRUE(std::any_of(flights.begin(), flights.end(), [&](float f) { return f > tier; }));
    }
    EXPECT_LT(bestStock, 500.0f);
    EXPECT_GT(bestFull, 500.0f);
}

}  // namespace
