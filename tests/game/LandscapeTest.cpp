// The map scenes' landscapes as a player meets them: the canyon's rock stops the car where it is
// drawn, and the coast's shore runs down into the sea all along it, from headland cliffs at its
// ends and shelving on the beach.
#include <algorithm>
#include <cmath>
#include <limits>

#include "DriveFixture.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"

using eng::Vec3;

namespace {

class LandscapeTest : public DriveFixture {
   protected:
    void Visit(const std::string& scene) {
        ASSERT_TRUE(world->LoadSceneNow(scene));
        world->RunFrames(90, kFrame);
        TakeTheDrive();
    }
    // The car at `from` on its wheels, heading for `to` at `speed`, then left to the physics.
    void DriveAt(Vec3 from, Vec3 to, float speed) {
        const float h = std::atan2(to.x - from.x, to.z - from.z);
        car->SetPositionAndRotation(from, eng::Quat::Euler(0, h * 57.29578f, 0));
        body->SetVelocity({std::sin(h) * speed, 0, std::cos(h) * speed});
        body->SetAngularVelocity({0, 0, 0});
    }
    std::shared_ptr<eng::Mesh> Mesh(const std::string& path) { return world->GetResources().Load<eng::Mesh>(path); }
};

// The nearest drawn point to `p` across the ground (x, z) among those between heights y0 and y1.
float NearestAcross(const eng::Mesh& m, Vec3 p, float y0, float y1) {
    float best = std::numeric_limits<float>::max();
    for (const auto& v : m.vertices)
        if (v.position.y >= y0 && v.position.y <= y1)
            best = std::min(best, std::hypot(v.position.x - p.x, v.position.z - p.z));
    return best;
}

}  // namespace

TEST_F(LandscapeTest, CanyonRockStopsTheCarWhereItIsDrawn) {
    Visit("Canyon");
    auto rock = Mesh("World/Canyon/Cliffs");
    ASSERT_TRUE(rock && !rock->vertices.empty());
    auto road = Mesh("World/Canyon/Road");
    ASSERT_TRUE(road && !road->vertices.empty());
    eng::Object* cliffs = world->Find("/Cliffs");
    ASSERT_NE(cliffs, nullptr);

    // Outcrops on the floor beside the road: the car driven at one stops at it, and the box that
    // stops it stands where a rock is drawn.
    int outcrops = 0;
    for (auto& c : cliffs->Children()) {
        if (c->name.rfind("Outcrop", 0) != 0 || outcrops >= 6) continue;
        auto* box = c->GetComponent<eng::BoxCollider>();
        ASSERT_NE(box, nullptr) << c->name;
        SCOPED_TRACE(c->name);
        ++outcrops;
        const Vec3 centre = c->Position() + box->center;
        EXPECT_LT(NearestAcross(*rock, centre, box->size.y * 0.4f, 50), 0.6f * std::max(box->size.x, box->size.z))
            << "no rock drawn where the box stands";
        // From the road's side of it: towards the road's nearest drawn point, which the outcrop
        // was placed off (across the canyon's middle the walls may stand in the way).
        Vec3 toRoad{0, 0, 0};
        float nearest = std::numeric_limits<float>::max();
        for (const auto& v : road->vertices)
            if (float d = std::hypot(v.position.x - centre.x, v.position.z - centre.z); d < nearest)
                nearest = d, toRoad = Vec3{v.position.x - centre.x, 0, v.position.z - centre.z};
        toRoad = toRoad * (1 / std::max(nearest, 1e-3f));
        Vec3 from = centre + toRoad * 12 + Vec3{0, 0.8f, 0};
        DriveAt(from, {centre.x, 0.8f, centre.z}, 12);
        // It may stop dead or glance off round the rock (which way depends on how the car's
        // wheels were turning from before), but never pass through it: its centre stays outside
        // the box all the way.
        const eng::Quat toBox = c->Rotation().Inverse();
        float deepest = 0, closest = std::numeric_limits<float>::max();
        for (int f = 0; f < 120; ++f) {
            world->RunFrames(1, kFrame);
            const Vec3 in = toBox * (car->Position() - centre);
            closest = std::min(closest, std::hypot(in.x, in.z));
            deepest = std::max(deepest, std::min({box->size.x / 2 - std::fabs(in.x), box->size.y / 2 - std::fabs(in.y),
                                                  box->size.z / 2 - std::fabs(in.z)}));
        }
        EXPECT_LE(deepest, 0.0f) << "the car drove through the outcrop";
        // And it came up against the rock, not short of it against something unseen.
        EXPECT_LT(closest, std::max(box->size.x, box->size.z) / 2 + 3) << "the car never reached the outcrop";
    }
    EXPECT_GT(outcrops, 0) << "no outcrop on the canyon floor holds the car";

    // The walls: driven straight at the rock from the road, the car ends against the drawn face,
    // not in front of an unseen wall nor inside the rock.
    for (const char* name : {"Cliff5_1", "Cliff12_-1", "Cliff20_1", "Cliff31_-1"}) {
        SCOPED_TRACE(name);
        eng::Object* wall = world->Find(std::string("/Cliffs/") + name);
        ASSERT_NE(wall, nullptr);
        auto* box = wall->GetComponent<eng::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const Vec3 mid = wall->Position() + wall->Rotation() * box->center;
        // The box's face towards the road (the one nearer the drawn road).
        Vec3 side = wall->Rotation() * Vec3{1, 0, 0};
        Vec3 face = mid - side * (box->size.x / 2);
        const Vec3 other = mid + side * (box->size.x / 2);
        if (NearestAcross(*road, other, -1, 1) < NearestAcross(*road, face, -1, 1)) {
            face = other;
            side = side * -1.0f;
        }
        face.y = 0.8f;
        const Vec3 from = face - side * 10.0f;
        DriveAt(from, face, 15);
        Seconds(3);
        // How far ahead of the car the rock's foot and the crags just above it are drawn, among
        // the rock beside the car along the wall.
        const Vec3 at = car->Position(), along{-side.z, 0, side.x};
        float gap = std::numeric_limits<float>::max();
        for (const auto& v : rock->vertices) {
            const Vec3 d = v.position - at;
            const float ahead = d.x * side.x + d.z * side.z;
            if (v.position.y < -0.1f || v.position.y > 10 || std::fabs(d.x * along.x + d.z * along.z) > 6 || ahead < -3)
                continue;
            gap = std::min(gap, ahead);
        }
        EXPECT_LT(gap, 4.5f) << "the car stopped " << gap << " m short of the drawn rock";
        EXPECT_GT(gap, 1.0f) << "the rock is drawn through the car's nose";
        const Vec3 p = car->Position() - from;
        EXPECT_LT(p.x * side.x + p.z * side.z, 10.0f) << "the car went into the rock";
    }
}

TEST_F(LandscapeTest, CoastShoreRunsIntoTheSeaSteepAtTheCliffsShelvingOnTheBeach) {
    Visit("Coast");
    auto shore = Mesh("World/Coast/Shore");
    auto sea = Mesh("World/Coast/Sea");
    ASSERT_TRUE(shore && !shore->vertices.empty()) << "no shore between the land and the sea";
    ASSERT_TRUE(sea && !sea->vertices.empty());
    const float water = -2.0f, edge = -90.0f;

    // Along the whole coast the shore meets the land at its edge and goes down under the water:
    // no gap shows between the land and the sea.
    for (float x = -840; x <= 840; x += 60) {
        SCOPED_TRACE(x);
        float top = -1e9f, bottom = 1e9f, zTop = 0, zBottom = 0;
        for (const auto& v : shore->vertices) {
            if (std::fabs(v.position.x - x) > 8 || v.position.z < edge - 60) continue;
            if (v.position.y > top) top = v.position.y, zTop = v.position.z;
            if (v.position.y < bottom) bottom = v.position.y, zBottom = v.position.z;
        }
        ASSERT_GT(top, -0.6f) << "the shore does not reach up to the land";
        if (std::fabs(x - 40) > 430) {
            EXPECT_GT(top, 15.0f) << "no headland above the cliff";
        }
        EXPECT_GT(zTop, edge - 2) << "the shore starts short of the land's edge";
        EXPECT_LT(bottom, water - 1) << "the shore ends above the water";
        const float run = zTop - zBottom;
        if (std::fabs(x - 40) > 430) {
            EXPECT_LT(run, 8.0f) << "no cliff at the ends of the coast";
        } else if (std::fabs(x - 40) < 340) {
            EXPECT_GT(run, 20.0f) << "no beach below the town";
        }
    }
    // The sea lies at the water's level from the shore out to the horizon.
    float seaNear = -1e9f, seaFar = 1e9f;
    for (const auto& v : sea->vertices) {
        EXPECT_NEAR(v.position.y, water, 0.6f);
        seaNear = std::max(seaNear, v.position.z);
        seaFar = std::min(seaFar, v.position.z);
    }
    EXPECT_GT(seaNear, edge - 5) << "open water between the shore and the sea";
    EXPECT_LT(seaFar, edge - 800);

    // Driven from the road towards the sea at the west end, the car climbs the headland on the
    // ground it sees and flies off the cliff into the sea.
    DriveAt({-640, 0.8f, -20}, {-640, 0.8f, -120}, 22);
    float highest = car->Position().y, lowest = highest;
    for (int i = 0; i < 8 * 60; ++i) {
        vc->gasInput = 1;  // the throttle held, whichever controls the player chose
        Frames(1);
        highest = std::max(highest, car->Position().y);
        lowest = std::min(lowest, car->Position().y);
    }
    EXPECT_GT(highest, 12.0f) << "the car did not climb the headland";
    vc->gasInput = 0;
    EXPECT_LT(lowest, water) << "the cliff edge held the car";
}
