// The world bounds carry a car that has left the world back onto the nearest road.
#include <cmath>

#include "FreeroamFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/TheManager.h"
#include "game/freeroam/WorldBounds.h"

// For each case the car is placed by hand, given speed and run for one frame. The count in
// carriedBack tells whether the bounds acted, and a car on a street must leave it unchanged.
TEST_F(FreeroamFixture, ACarOutsideTheWorldIsPutBackOnTheNearestRoadStandingStill) {
    SavedGame();
    MenuController& mc = Open();
    auto* bounds = world->FindComponent<WorldBounds>();
    ASSERT_NE(bounds, nullptr);
    eng::Object& car = *TheManager::rig.carObject;
    auto* body = car.GetComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    struct Case {
        const char* what;
        eng::Vec3 at;
        bool leaves;
    };
    // The edge cases are worked out from the scene's own bounds: size is the full extent, so half
    // of it plus 5 from the centre lies just outside.
    const eng::Vec3 c = bounds->center;
    const std::vector<Case> cases = {
        {"on a street", {-300, 0.5f, -78.6f}, false},
        {"in the sea off the quay", {1190, -13, -75}, true},
        {"fallen under the map", {17, -40, -33}, true},
        {"past the east edge", {c.x + bounds->size.x / 2 + 5, 1, -75}, true},
        {"past the north edge", {0, 1, c.z + bounds->size.z / 2 + 5}, true},
    };
    int expectedCarries = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(bounds->Inside(k.at), !k.leaves);
        // Asked for the point where the car leaves, before anything moves it.
        eng::Object* nearest = bounds->NearestPlace(k.at);
        ASSERT_NE(nearest, nullptr);
        car.SetPosition(k.at);
        // This speed is about 36 in length, so the limit of 3 below can only be met if the carry
        // stops the car.
        body->SetVelocity({30, -20, 0});
        Frames(1);
        if (!k.leaves) {
            EXPECT_EQ(bounds->carriedBack, expectedCarries);
            continue;
        }
        ++expectedCarries;
        EXPECT_EQ(bounds->carriedBack, expectedCarries);
        const eng::Vec3 p = car.Position();
        EXPECT_TRUE(bounds->Inside(p));
        // The nearest road place to where it left, and no closer place exists.
        EXPECT_NEAR(p.x, nearest->Position().x, 0.5f);
        EXPECT_NEAR(p.z, nearest->Position().z, 0.5f);
        // The road places are the children of the bounds object. Distance is measured in x and z
        // alone, so a car at height -40 is matched as if it were on the ground; the 1e-3 absorbs
        // float rounding.
        for (auto& other : bounds->GetObject().Children()) {
            const eng::Vec3 q = other->Position();
            const float dq = std::hypot(q.x - k.at.x, q.z - k.at.z);
            const float dn = std::hypot(nearest->Position().x - k.at.x, nearest->Position().z - k.at.z);
            EXPECT_GE(dq + 1e-3f, dn);
        }
        EXPECT_LT(body->Velocity().Length(), 3.0f);
        EXPECT_TRUE(mc.resetingCar);
        // The carry leaves this flag set. It is cleared by hand so that the next case starts as a
        // new departure.
        mc.resetingCar = false;
    }
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}
