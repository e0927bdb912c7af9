/*
 * Drives simulated traffic through a small world and checks what an onlooker would see: cars on
 * their lanes, apart from one another, appearing out of sight and obeying junctions and lights. A
 * street grid is generated as JSON and parsed into a lane graph, or a graph is loaded or handed
 * in; the fixture then sets up ground, manager, player, camera and spawner around it. Tests step
 * the world frame by frame, read the manager's car list or the scene objects, and gather counts
 * that are asserted after the loop. The fixture's build step has to run before its manager, player
 * or camera is used. The last tests give junction centres to the manager as signals before the
 * first step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "engine/traffic/LaneGraph.h"
#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficLight.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/traffic/TrafficSpawner.h"

using namespace eng;

namespace {

// Opposite directions of a street are each shifted to their own right, so their centre lines lie
// 3.5 m apart.
constexpr float kLaneOffset = 1.75f;   // lane centre from the street centre
// Taken off both ends of a street, so with junctions 60 m apart a street lane is 46 m long and the
// connectors fill the gaps between.
constexpr float kJunctionHalf = 7.0f;  // streets end this far from the junction centre

// For a level unit vector the result is a level unit vector too: heading (0,0,1) gives (1,0,0).
Vec3 RightOf(Vec3 d) { return Cross(Vec3::Up(), d); }

// A square grid of two-way streets, `n` by `n` junctions `spacing` apart and centred on the
// origin, with curved connector lanes through every junction (no U-turns where another way is).
struct Grid {
    std::string json;
    // The points of lane i in the JSON, held at the same index i, so distance checks need not go
    // through the parser.
    std::vector<std::vector<Vec3>> polylines;
};

// Lays the street lanes first and appends the connectors after them, so the lane numbers gathered
// in the first pass stay valid in the second. A 9 by 9 grid has 144 streets, hence lanes 0 to 287
// are streets and the connectors start at 288.
Grid MakeGrid(int n, float spacing, float speedKmh) {
    // With n = 9 and spacing 60, index 0 lies at -240, index 4 at 0 and index 8 at 240.
    auto at = [&](int i, int j) { return Vec3{(i - (n - 1) / 2.0f) * spacing, 0, (j - (n - 1) / 2.0f) * spacing}; };
    struct L {
        std::vector<Vec3> pts;
        std::vector<int> next;
    };
    std::vector<L> lanes;
    // Street lanes: from junction (i, j) towards a neighbour, indexed by the junction they reach.
    std::map<std::pair<int, int>, std::vector<int>> arriving, leaving;
    const int di[4] = {1, -1, 0, 0}, dj[4] = {0, 0, 1, -1};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < 4; ++k) {
                int i2 = i + di[k], j2 = j + dj[k];
                // Junctions on the rim have no neighbour on that side. Each street is met once
                // from either end, which is what gives it a lane in both directions.
                if (i2 < 0 || j2 < 0 || i2 >= n || j2 >= n) continue;
                Vec3 a = at(i, j), b = at(i2, j2), d = (b - a).Normalized(), r = RightOf(d) * kLaneOffset;
                L l;
                // Five points make four equal pieces, 11.5 m each on a 46 m lane. The sideways
                // shift is added after the interpolation, so the lane stays parallel to the
                // street's centre line.
                for (int s = 0; s <= 4; ++s)
                    l.pts.push_back(Lerp(a + d * kJunctionHalf, b - d * kJunctionHalf, s / 4.0f) + r);
                // The number is taken before the lane is appended, so it is the index the lane is
                // about to get.
                leaving[{i, j}].push_back(static_cast<int>(lanes.size()));
                arriving[{i2, j2}].push_back(static_cast<int>(lanes.size()));
                lanes.push_back(l);
            }
    // First point to last point is the heading of a straight lane, so this is asked of street
    // lanes and not of the curved connectors.
    auto dirOf = [&](int lane) { return (lanes[lane].pts.back() - lanes[lane].pts.front()).Normalized(); };
    // The list of lanes grows inside this loop and may move in memory, so lanes are reached by
    // index and the end points are copied out before anything is appended.
    for (auto& [junction, ins] : arriving)
        for (int in : ins) {
            std::vector<int> outs;
            for (int out : leaving[junction])
                if (Dot(dirOf(in), dirOf(out)) > -0.9f) outs.push_back(out);
            if (outs.empty()) outs = leaving[junction];
            for (int out : outs) {
                Vec3 p0 = lanes[in].pts.back(), p1 = lanes[out].pts.front();
                float chord = Distance(p0, p1);
                // Tangents as long as the chord scale the curve to the size of the turn; a tangent
                // of fixed length would loop on a short turn or flatten a long one.
                Vec3 m0 = dirOf(in) * chord, m1 = dirOf(out) * chord;
                L c;
                for (int s = 0; s <= 10; ++s) {
                    float t = s / 10.0f, t2 = t * t, t3 = t2 * t;
                    // Cubic Hermite blend: t = 0 gives exactly p0 and t = 1 exactly p1, with the
                    // headings of the two street lanes there. The connector therefore joins both
                    // without a step or a kink.
                    c.pts.push_back(p0 * (2 * t3 - 3 * t2 + 1) + m0 * (t3 - 2 * t2 + t) + p1 * (-2 * t3 + 3 * t2) +
                                    m1 * (t3 - t2));
                }
                // A connector has a single way on, so the choice of route is made at the end of
                // the street lane, which lists one connector for each way out.
                c.next = {out};
                lanes[in].next.push_back(static_cast<int>(lanes.size()));
                lanes.push_back(c);
            }
        }
    Grid g;
    std::ostringstream os;
    os << "{\"lanes\": [";
    for (size_t i = 0; i < lanes.size(); ++i) {
        // The stream writes six significant digits by default, so the parsed points can differ
        // from the stored polylines by a rounding far below the 0.1 m that the lane check allows.
        os << (i ? "," : "") << "{\"speed\": " << speedKmh << ", \"points\": [";
        for (size_t p = 0; p < lanes[i].pts.size(); ++p)
            os << (p ? "," : "") << "[" << lanes[i].pts[p].x << "," << lanes[i].pts[p].y << "," << lanes[i].pts[p].z
               << "]";
        os << "], \"next\": [";
        for (size_t p = 0; p < lanes[i].next.size(); ++p) os << (p ? "," : "") << lanes[i].next[p];
        os << "]}";
        g.polylines.push_back(lanes[i].pts);
    }
    os << "]}";
    g.json = os.str();
    return g;
}

// Projects the point on the segment and clamps to its ends. From (0,0,0) to (0,0,10), the point
// (3,0,14) projects to t = 1.4, is held at 1 and gives a distance of 5. A segment of no length is
// treated as a point, which avoids a division by zero.
float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float t = ab.SqrLength() > 0 ? Clamp(Dot(p - a, ab) / ab.SqrLength(), 0, 1) : 0;
    return Distance(p, a + ab * t);
}

// Measures against the whole network, which is fine for a single question; a check of many cars on
// many frames goes through the index below. With no polylines the answer stays at 1e9.
float DistanceToLanes(const Grid& g, Vec3 p) {
    float best = 1e9f;
    for (auto& pl : g.polylines)
        for (size_t k = 1; k < pl.size(); ++k) best = std::min(best, DistanceToSegment(p, pl[k - 1], pl[k]));
    return best;
}

// The lane segments by 25 m square of the ground, for asking every car every frame.
class LaneIndex {
   public:
    // Enters each segment in the squares its bounding box covers and in one more ring around them.
    // A segment from x = 10 to x = 30 covers squares 0 and 1 and is entered in -1 to 2. Without
    // the ring, a point just over a square's border would miss a lane close by.
    explicit LaneIndex(const Grid& g) {
        for (auto& pl : g.polylines)
            for (size_t k = 1; k < pl.size(); ++k) {
                Vec3 a = pl[k - 1], b = pl[k];
                for (int x = Cell(std::min(a.x, b.x)) - 1; x <= Cell(std::max(a.x, b.x)) + 1; ++x)
                    for (int z = Cell(std::min(a.z, b.z)) - 1; z <= Cell(std::max(a.z, b.z)) + 1; ++z)
                        cells[{x, z}].push_back({a, b});
            }
    }
    // Exact up to a cell's size; farther than that reads as far.
    float Distance(Vec3 p) const {
        // One lookup is enough, because the neighbouring squares were already accounted for when
        // the segments were entered. The key leaves out height, but the distance itself is
        // measured in three dimensions.
        auto it = cells.find({Cell(p.x), Cell(p.z)});
        float best = 1e9f;
        if (it != cells.end())
            for (auto& [a, b] : it->second) best = std::min(best, DistanceToSegment(p, a, b));
        return best;
    }

   private:
    // Rounds down rather than towards zero: -10 belongs to square -1, while a plain cast would put
    // it in square 0 together with +10.
    static int Cell(float v) { return static_cast<int>(std::floor(v / 25.0f)); }
    std::map<std::pair<int, int>, std::vector<std::pair<Vec3, Vec3>>> cells;
};

// The footprint of a car's box collider on the road.
struct Footprint {
    Vec3 centre, forward, right;
    float halfLength, halfWidth;
};

// The car must carry a box collider, as the pointer is used unchecked. The centre includes the
// collider's own offset, so it need not be the object's position.
Footprint FootprintOf(const Object& car) {
    auto* box = car.GetComponent<BoxCollider>();
    Footprint f;
    f.forward = car.Forward();
    f.right = car.Right();
    f.centre = car.TransformPoint(box->center);
    f.halfLength = box->size.z * 0.5f;
    f.halfWidth = box->size.x * 0.5f;
    return f;
}

// Separating axes of two rectangles in the ground plane.
bool Overlap(const Footprint& a, const Footprint& b) {
    Vec3 d = b.centre - a.centre;
    d.y = 0;
    // Two rectangles are apart exactly when some edge direction of either separates them, so these
    // four axes settle it. Height is dropped and the axis made unit length again, since on a hill
    // a car's forward vector is tilted.
    for (Vec3 axis : {a.forward, a.right, b.forward, b.right}) {
        axis.y = 0;
        axis = axis.Normalized();
        auto reach = [&](const Footprint& f) {
            return std::fabs(Dot(f.forward, axis)) * f.halfLength + std::fabs(Dot(f.right, axis)) * f.halfWidth;
        };
        // Two cars in line, each with a half length of 2 m, need centres more than 4 m apart: at
        // 4.1 m they are clear, at exactly 4 m they count as touching.
        if (std::fabs(Dot(d, axis)) > reach(a) + reach(b)) return false;
    }
    return true;
}

// Whether any corner of the car's box is on screen, for a 16:9 picture.
bool SeenBy(const Camera& cam, const Object& car) {
    auto* box = car.GetComponent<BoxCollider>();
    const Object& co = cam.GetObject();
    // The field of view is the vertical one; the width follows from the 16:9 picture. At 60
    // degrees tanV is about 0.577 and tanH about 1.026.
    float tanV = std::tan(cam.fieldOfView * 0.5f * Pi / 180), tanH = tanV * 16.0f / 9.0f;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the corner number choose the signs of x, y and z: corner 5, binary
        // 101, is +x, -y, +z.
        Vec3 local =
            box->center + Vec3{(corner & 1 ? 0.5f : -0.5f) * box->size.x, (corner & 2 ? 0.5f : -0.5f) * box->size.y,
                               (corner & 4 ? 0.5f : -0.5f) * box->size.z};
        // In camera space z is the depth, so the picture's half width at that depth is z * tanH.
        // Nothing here asks what stands in between: a car behind a wall still counts as in the
        // frame.
        Vec3 v = co.InverseTransformDirection(car.TransformPoint(local) - co.Position());
        if (v.z > cam.nearClip && v.z < cam.farClip && std::fabs(v.x) < v.z * tanH && std::fabs(v.y) < v.z * tanV)
            return true;
    }
    return false;
}

std::vector<std::string> AllTemplates() {
    std::vector<std::string> t;
    for (int i = 0; i < 16; ++i) t.push_back("Traffic/Car" + std::to_string(i));
    return t;
}

// Shared stage for the traffic tests. The pointers stay null until Build has run and refer to
// objects that live in the world.
class TrafficTest : public ::testing::Test {
   protected:
    // Reseeded before each test, so what a test sees does not depend on which tests ran before it.
    void SetUp() override { SeedGlobalRandom(1234); }

    // The street grid (or the lanes of a resource), the ground, a traffic manager and (unless
    // told otherwise) a player with a chase camera and the spawner.
    void Build(bool withSpawner = true, const std::string& lanesResource = "",
               std::shared_ptr<LaneGraph> graph = nullptr) {
        // A graph handed in wins over a resource name, and with neither the grid is generated.
        // Each path also refills the polylines, because the lane distance checks must measure
        // against the network the cars really drive on.
        if (graph) {
            grid.polylines.clear();
            for (auto& l : graph->lanes) grid.polylines.push_back(l.points);
        } else if (lanesResource.empty()) {
            grid = MakeGrid(9, 60, 40);
            std::string error;
            graph = LaneGraph::Parse(grid.json, "grid", &error);
            ASSERT_TRUE(graph) << error;
        } else {
            graph = world.GetResources().Load<LaneGraph>(lanesResource);
            ASSERT_TRUE(graph) << lanesResource;
            grid.polylines.clear();
            for (auto& l : graph->lanes) grid.polylines.push_back(l.points);
        }
        Object* ground = world.CreateObject("Ground");
        // The slab is 1 m thick, so a centre at -0.5 puts its upper face at height 0, where the
        // lanes lie.
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {1000, 1, 1000};
        carsParent = world.CreateObject("City");
        Object* m = world.CreateObject("TrafficManager");
        manager = m->AddComponent<TrafficManager>();
        manager->lanes = graph;
        // Collecting the cars under one parent lets the tests list them as scene objects and
        // switch them off together.
        manager->carsParent = carsParent;
        manager->carTemplates = AllTemplates();
        player = world.CreateObject("Player");
        Object* camObject = world.CreateObject("Camera", player);
        camObject->tag = "MainCamera";
        camObject->SetLocalPosition({0, 2.5f, -6});
        camObject->SetLocalEulerAngles({8, 0, 0});
        camera = camObject->AddComponent<Camera>();
        camera->farClip = 400;
        if (withSpawner) AddSpawner();
        // Places the player on its circle before the first step, at (95, 0.5, 0). Tests that do
        // not move the player afterwards run with it standing there.
        MovePlayer(0);
    }
    void AddSpawner() {
        Object* s = world.CreateObject("TrafficSpawner", player);
        s->AddComponent<TrafficSpawner>();
    }
    // Round a circle through the middle of the city, 12 m/s, looking where it goes.
    void MovePlayer(float t) {
        // Distance driven over radius is the angle, so a lap of about 597 m takes some 50 seconds.
        // The rotation uses the derivative of the position, which is the direction of travel.
        float r = 95, a = t * 12 / r;
        player->SetPosition({r * std::cos(a), 0.5f, r * std::sin(a)});
        player->SetRotation(Quat::LookRotation({-std::sin(a), 0, std::cos(a)}));
    }
    std::vector<Object*> CarObjects() const {
        std::vector<Object*> out;
        // A destroyed car can still be listed among the children, so it is left out here rather
        // than counted as traffic.
        for (auto& ch : carsParent->Children())
            if (!ch->IsDestroyed()) out.push_back(ch.get());
        return out;
    }

    World world;
    Grid grid;
    TrafficManager* manager = nullptr;
    Object* carsParent = nullptr;
    Object* player = nullptr;
    Camera* camera = nullptr;
};

struct Network {
    const char* name;
    const char* lanes;  // a lane graph resource; empty: the street grid built here
    int fewestCars;     // around the player, once the ring has filled
};

// The parameter comes in through WithParamInterface because TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class TrafficNetworkTest : public TrafficTest, public ::testing::WithParamInterface<Network> {};

// Faults are counted during the run and asserted once at the end, so a bad run reports totals
// instead of a message for each of some 3600 frames.
TEST_P(TrafficNetworkTest, SixtySecondsOfTrafficKeepTheirLanesAndNeverTouch) {
    Build(true, GetParam().lanes);
    const LaneIndex onLanes(grid);
    const float dt = 1 / 60.0f;
    std::set<const Object*> seen;
    std::map<int, std::set<int>> waysTaken;  // lane -> lanes cars went on to from it
    std::map<int, int> laneOf;
    int fewest = 1 << 20, frames = 0, overlaps = 0, offLane = 0, spawnedInView = 0, spawnedNearPlayer = 0;
    float travelled = 0;
    std::map<const Object*, Vec3> last;
    for (float t = 0; t < 60; t += dt, ++frames) {
        MovePlayer(t);
        world.Step(dt);
        auto cars = CarObjects();
        // The first ten seconds are left out, since the streets start empty and the ring of cars
        // is still filling.
        if (t > 10) fewest = std::min(fewest, static_cast<int>(cars.size()));
        for (size_t a = 0; a < cars.size(); ++a)
            for (size_t b = a + 1; b < cars.size(); ++b)
                if (Overlap(FootprintOf(*cars[a]), FootprintOf(*cars[b]))) ++overlaps;
        for (Object* c : cars) {
            // The first frame a car is met stands for its appearance, so view and nearness to the
            // player are judged then and not later, when it may rightly drive into sight or close
            // by.
            if (!seen.count(c)) {
                seen.insert(c);
                if (SeenBy(*camera, *c)) ++spawnedInView;
                if (Distance(c->Position(), player->Position()) < 30) ++spawnedNearPlayer;
            } else {
                travelled += Distance(last[c], c->Position());
            }
            last[c] = c->Position();
            if (onLanes.Distance(c->Position()) > 0.1f) ++offLane;
        }
        for (auto& car : manager->Cars()) {
            auto it = laneOf.find(car.id);
            // route[0] is the lane the car is on. When it changes, the new lane is noted under the
            // old one, which later shows whether cars leaving the same lane chose differently.
            if (it != laneOf.end() && it->second != car.route[0]) waysTaken[it->second].insert(car.route[0]);
            laneOf[car.id] = car.route[0];
        }
    }
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(offLane, 0);
    EXPECT_EQ(spawnedInView, 0);
    EXPECT_EQ(spawnedNearPlayer, 0);
    EXPECT_GE(fewest, GetParam().fewestCars) << "cars around the player";
    // Cars came and went as the player moved on.
    EXPECT_GT(manager->removedTotal, 0);
    // More different cars than may exist at one time can only mean that some were replaced.
    EXPECT_GT(static_cast<int>(seen.size()), manager->maxCars);
    // They drove, and at junctions they went different ways from the same lane.
    EXPECT_GT(travelled, 28 * 60 * 3.0f);
    // One lane with two different successors is enough to show that routes are chosen and not
    // fixed.
    size_t mostWays = 0;
    for (auto& [lane, ways] : waysTaken) mostWays = std::max(mostWays, ways.size());
    EXPECT_GE(mostWays, 2u);
    // Their looks vary.
    std::set<std::string> looks;
    for (Object* c : CarObjects()) {
        auto* body = c->FindChild("Body/Body");
        ASSERT_TRUE(body);
        auto* r = body->GetComponent<MeshRenderer>();
        // A look is the body's material together with the collider's length, so the same paint on
        // a longer car counts as another look.
        looks.insert(r->material()->path + "/" + std::to_string(c->GetComponent<BoxCollider>()->size.z));
    }
    EXPECT_GE(looks.size(), 6u);
}

// The grid of this file; the generated town: a two-lane avenue, T-junctions, a bend, dead ends
// that turn round, a hill.
INSTANTIATE_TEST_SUITE_P(Networks, TrafficNetworkTest,
                         ::testing::Values(Network{"Grid", "", 25}, Network{"Town", "Lanes/TrafficTest", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficTest, CarsAppearInSightOnlyBehindWhatHidesThem) {
    // A wall across the view, travelling with the player, as a row of buildings would stand.
    Build();
    // Being a child of the player, the wall keeps 60 m ahead through the whole circle. It is 400 m
    // wide and 20 m high.
    Object* wall = world.CreateObject("Wall", player);
    wall->SetLocalPosition({0, 10, 60});
    wall->AddComponent<BoxCollider>()->size = {400, 20, 1};
    PhysicsWorld& physics = PhysicsWorld::Ensure(world);
    // Sends a ray from the eye to each of the eight corners, no farther than the corner itself.
    // The first thing hit must be the wall: a free ray, or one that meets the car first, means the
    // car can be seen.
    auto hiddenByWall = [&](const Object& car) {
        auto* box = car.GetComponent<BoxCollider>();
        Vec3 eye = camera->GetObject().Position();
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 local =
                box->center + Vec3{(corner & 1 ? 0.5f : -0.5f) * box->size.x, (corner & 2 ? 0.5f : -0.5f) * box->size.y,
                                   (corner & 4 ? 0.5f : -0.5f) * box->size.z};
            Vec3 to = car.TransformPoint(local) - eye;
            RaycastHit hit;
            if (!physics.Raycast(eye, to, to.Length(), &hit) || &hit.collider->GetObject() != wall) return false;
        }
        return true;
    };
    std::set<const Object*> seen;
    int inSight = 0, behindWall = 0;
    const float dt = 1 / 60.0f;
    for (float t = 0; t < 30; t += dt) {
        MovePlayer(t);
        world.Step(dt);
        for (Object* c : CarObjects()) {
            // Passes over cars met on an earlier frame and new ones outside the picture, leaving
            // those that have just appeared within the frame.
            if (!seen.insert(c).second || !SeenBy(*camera, *c)) continue;
            ++inSight;
            behindWall += hiddenByWall(*c);
        }
    }
    // Without this the equality below would also hold at zero, with no car having been put to the
    // test.
    EXPECT_GT(inSight, 0) << "cars appear in the picture's frame, behind the wall";
    EXPECT_EQ(behindWall, inSight) << "every one of them out of sight behind it";
}

TEST_F(TrafficTest, CarsOnALaneKeepTheirGapAndSlowForJunctions) {
    Build();
    const float dt = 1 / 60.0f;
    float closest = 1e9f, fastestInJunction = 0;
    const LaneGraph& g = *manager->lanes;
    for (float t = 0; t < 30; t += dt) {
        MovePlayer(t);
        world.Step(dt);
        auto& cars = manager->Cars();
        for (auto& a : cars) {
            const Lane& l = g.lanes[a.route[0]];
            // A lane that starts and ends at the same junction runs through it; a street lane
            // leads from one junction to another.
            bool connector = l.startJunction == l.endJunction;
            if (connector) fastestInJunction = std::max(fastestInJunction, a.speed);
            for (auto& b : cars)
                if (&a != &b && a.route[0] == b.route[0] && b.distance > a.distance)
                    closest = std::min(closest, b.distance - a.distance - a.halfLength - b.halfLength);
        }
    }
    EXPECT_GT(closest, 0.3f) << "bumper to bumper on one lane";
    // The street's 40 km/h is 11.1 m/s, so the limit here is about 8.3 m/s. The next check makes
    // sure cars did move through junctions, as a standstill would pass this one.
    EXPECT_LT(fastestInJunction, 40 / 3.6f * 0.75f) << "through a junction at the street's speed";
    EXPECT_GT(fastestInJunction, 1.0f);
}

// One straight lane that ends nowhere: the first car stops at its end and the others queue
// behind it. Each follower comes to a stop no nearer than the gap a standing queue keeps.
TEST_F(TrafficTest, AFollowerBehindAStoppedCarSettlesAtLeastTheMinimumGapBehindIt) {
    // Distances run between car centres, so both half lengths come off before a gap is compared
    // with this one.
    constexpr float kStandingGap = 2.5f;  // bumper to bumper
    constexpr float kSlack = 1e-3f;       // float rounding of the distances along the lane
    std::string error;
    auto lane = LaneGraph::Parse(R"({"lanes": [{"speed": 40, "points": [[0, 0, -150], [0, 0, 150]], "next": []}]})",
                                 "dead end", &error);
    ASSERT_TRUE(lane) << error;
    Build(true, "", lane);
    manager->maxCars = 4;
    camera->SetEnabled(false);  // cars may appear anywhere on the lane
    // Beside the lane, not on it: the cars queue for the dead end, not for the player.
    player->SetPosition({40, 0.5f, 0});
    const float dt = 1 / 60.0f;
    int settledPairs = 0;
    float nearest = 1e9f, farthest = 0, closest = 1e9f;
    // Ninety seconds at 60 frames a second, time for up to four cars to appear, drive up and come
    // to rest.
    for (int frame = 0; frame < 90 * 60; ++frame) {
        world.Step(dt);
        std::vector<const TrafficManager::Car*> queue;
        for (auto& c : manager->Cars()) queue.push_back(&c);
        // Sorted from the rear to the front of the lane, so neighbours in the list are follower
        // and leader. The pointers are good for this frame alone, as the manager may change its
        // list in the next step.
        std::sort(queue.begin(), queue.end(), [](auto* a, auto* b) { return a->distance < b->distance; });
        // Written as i + 1 < size because size - 1 would wrap round to a huge number when there
        // are no cars yet.
        for (size_t i = 0; i + 1 < queue.size(); ++i) {
            const auto &follower = *queue[i], &leader = *queue[i + 1];
            float gap = leader.distance - follower.distance - leader.halfLength - follower.halfLength;
            closest = std::min(closest, gap);
            // Both have to stand for the gap to count as settled. The same pair counts again on
            // each frame it stands, so settledPairs shows that it happened and not how many cars
            // queued.
            if (leader.speed < 0.01f && follower.speed < 0.01f) {
                ++settledPairs;
                nearest = std::min(nearest, gap);
                farthest = std::max(farthest, gap);
            }
        }
    }
    ASSERT_GT(settledPairs, 0) << "no car came to a stop behind a stopped one";
    RecordProperty("standingGapMetres", std::to_string(nearest));
    EXPECT_GE(nearest, kStandingGap - kSlack);
    EXPECT_LT(farthest, kStandingGap + 1.0f) << "the follower closes up behind the stopped car";
    EXPECT_GE(closest, kStandingGap - kSlack) << "nor comes nearer on its way";
}

TEST_F(TrafficTest, AHitCarBecomesAFreeBodyAndIsClearedLater) {
    Build();
    camera->SetEnabled(false);  // nothing on screen: clearing waits for no one
    world.RunSeconds(3);
    ASSERT_GE(manager->CarCount(), 10);
    // Copied and not referenced, because the manager's list changes while the world runs.
    const auto target = manager->Cars().front();
    Object* targetObject = target.object.Get();
    ASSERT_TRUE(targetObject);
    auto* targetBody = targetObject->GetComponent<Rigidbody>();
    EXPECT_TRUE(targetBody->isKinematic);
    // A heavy box from the side at 15 m/s.
    Object* hitter = world.CreateObject("Hitter");
    // Four metres to the side leaves room to approach. Raised by 0.8 m, the 1.4 m high box spans
    // 0.1 to 1.5 m above the car's position and does not scrape the ground; with gravity off it
    // stays there.
    hitter->SetPosition(targetObject->Position() + targetObject->Right() * 4 + Vec3{0, 0.8f, 0});
    hitter->AddComponent<BoxCollider>()->size = {1.8f, 1.4f, 4};
    auto* rb = hitter->AddComponent<Rigidbody>();
    rb->mass = 1500;
    rb->useGravity = false;
    world.Step(1 / 60.0f);
    // Taken after the step, since the car is still driving and may have moved or turned.
    Vec3 towards = -targetObject->Right();
    rb->SetVelocity(towards * 15);
    Vec3 before = targetObject->Position();
    // Waits for the hit for at most one second and stops on the frame it is reported, so the
    // velocities are read soon after the impact.
    for (int f = 0; f < 60 && !targetObject->GetComponent<TrafficCar>()->hit; ++f) world.Step(1 / 60.0f);
    ASSERT_TRUE(targetObject->GetComponent<TrafficCar>()->hit);
    world.RunFrames(8);
    EXPECT_FALSE(targetBody->isKinematic);
    // The two went on together, as free bodies meeting would: neither stopped dead as at a wall.
    float carOn = Dot(targetBody->Velocity(), towards), hitterOn = Dot(rb->Velocity(), towards);
    EXPECT_GT(carOn, 4.0f);
    EXPECT_GT(hitterOn, 4.0f);
    EXPECT_NEAR(carOn, hitterOn, 2.5f);
    world.RunSeconds(1);
    EXPECT_GT(Distance(targetObject->Position(), before), 0.5f);
    // It left its lane sideways.
    EXPECT_GT(DistanceToLanes(grid, targetObject->Position()), 0.3f);
    // The hit must free just the car concerned, so the others are checked to be still kinematic
    // and driven.
    int stillDriven = 0;
    for (auto& c : manager->Cars())
        if (!c.free) {
            ++stillDriven;
            EXPECT_TRUE(c.body->isKinematic);
        }
    EXPECT_GT(stillDriven, 5);
    // The reference turns false once its object is destroyed, which a raw pointer could not show.
    Ref<Object> gone = targetObject;
    world.RunSeconds(manager->clearAfter + 1);
    EXPECT_FALSE(gone) << "a wreck is cleared some seconds later";
}

// Describes one history of the spawner: present from the start or not, then taken away or added
// after ten seconds.
struct SpawnerCase {
    const char* name;
    bool spawnerAtStart;
    bool destroySpawnerAt10s;
    bool addSpawnerAt10s;
};

class TrafficSpawnerTest : public TrafficTest, public ::testing::WithParamInterface<SpawnerCase> {};

TEST_P(TrafficSpawnerTest, NoCarExistsWithoutASpawner) {
    const SpawnerCase& c = GetParam();
    Build(c.spawnerAtStart);
    world.RunSeconds(10);
    EXPECT_EQ(static_cast<int>(CarObjects().size()) > 0, c.spawnerAtStart);
    if (c.destroySpawnerAt10s) world.Destroy(player->FindChild("TrafficSpawner"));
    if (c.addSpawnerAt10s) AddSpawner();
    world.RunSeconds(2);
    // Whether a spawner is present after the change. For the removed case it is true at the start,
    // then destroyed, hence false, and both the manager's list and the scene must be empty two
    // seconds later.
    bool spawnerNow = (c.spawnerAtStart && !c.destroySpawnerAt10s) || c.addSpawnerAt10s;
    EXPECT_EQ(manager->CarCount() > 0, spawnerNow);
    EXPECT_EQ(CarObjects().size() > 0, spawnerNow);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrafficSpawnerTest,
                         ::testing::Values(SpawnerCase{"Never", false, false, false},
                                           SpawnerCase{"Throughout", true, false, false},
                                           SpawnerCase{"Removed", true, true, false},
                                           SpawnerCase{"AddedLater", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficTest, HiddenTrafficStandsStillAndComesBackWhereItWas) {
    Build();
    world.RunSeconds(5);
    ASSERT_GT(manager->CarCount(), 0);
    // Held by reference, so a car removed later reads as false instead of leaving a dangling
    // pointer.
    std::vector<std::pair<Ref<Object>, Vec3>> where;
    for (Object* c : CarObjects()) where.push_back({c, c->Position()});
    carsParent->SetActive(false);
    world.RunSeconds(3);
    // While hidden, cars must be neither moved nor removed, so each is required to exist before
    // its position is compared.
    for (auto& [car, p] : where) {
        ASSERT_TRUE(car);
        EXPECT_FALSE(car->ActiveInHierarchy());
        EXPECT_NEAR(Distance(car->Position(), p), 0, 1e-4f);
    }
    // Meanwhile the player has come to stand where one of them waits: that one makes room.
    Ref<Object> inTheWay = where.front().first;
    player->SetPosition(inTheWay->Position() + Vec3{0, 0.5f, 0});
    carsParent->SetActive(true);
    world.RunSeconds(1);
    EXPECT_FALSE(inTheWay);
    // The player has no collider of its own here, so a rectangle 4.6 m long and 2 m wide takes its
    // place.
    for (Object* c : CarObjects())
        EXPECT_FALSE(
            Overlap(FootprintOf(*c), Footprint{player->Position(), player->Forward(), player->Right(), 2.3f, 1.0f}));
    int moved = 0;
    // Cars that were cleared are passed over. One survivor more than a metre from its old place
    // shows that traffic resumed.
    for (auto& [car, p] : where)
        if (car && Distance(car->Position(), p) > 1) ++moved;
    EXPECT_GT(moved, 0);
}

TEST_F(TrafficTest, HeadlessRunsRepeatExactly) {
    // Each run seeds the generator and builds a world of its own, so nothing is carried over from
    // the first to the second.
    auto run = [](std::vector<Vec3>* out) {
        SeedGlobalRandom(99);
        World w;
        Grid g = MakeGrid(5, 60, 50);
        Object* m = w.CreateObject("TrafficManager");
        auto* tm = m->AddComponent<TrafficManager>();
        std::string error;
        tm->lanes = LaneGraph::Parse(g.json, "grid", &error);
        tm->carTemplates = AllTemplates();
        tm->spawnInnerRadius = 20;
        tm->spawnRadius = 110;
        Object* p = w.CreateObject("Player");
        w.CreateObject("TrafficSpawner", p)->AddComponent<TrafficSpawner>();
        w.RunSeconds(20);
        for (auto& c : tm->Cars()) out->push_back(c.object->Position());
    };
    std::vector<Vec3> a, b;
    run(&a);
    run(&b);
    ASSERT_GT(a.size(), 5u);
    ASSERT_EQ(a.size(), b.size());
    // Compared for equality and not within a tolerance, since even a rounding difference would
    // mean that the two runs took different paths.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
}

struct BadGraph {
    const char* text;
    const char* message;
};

TEST(LaneGraphTest, BrokenGraphsAreRefusedWithTheLaneAndTheFault) {
    // Each text breaks one rule and keeps the rest valid, so the message can come from that fault
    // alone. The misspelt property is intended: an unknown name has to be refused and not skipped.
    const BadGraph cases[] = {
        {"{\"lanes\": [", "grid.lanes.json"},
        {"[]", "expected {\"lanes\": [...]}"},
        {"{\"lanes\": [{\"points\": [[0,0,0]]}]}", "lane 0: needs at least two points"},
        {"{\"lanes\": [{\"points\": [[0,0,0],[0,0,10]], \"next\": [3]}]}",
         "lane 0: next names lane 3, which does not exist"},
        {"{\"lanes\": [{\"points\": [[0,0,0],[0,0,10]]}, {\"points\": [[0,0,0],[0,0,10]], \"speed\": -5}]}",
         "lane 1: speed must be a positive number"},
        {"{\"lanes\": [{\"points\": [[0,0,0],[0,\"up\",10]]}]}", "lane 0: points must be a list of [x, y, z]"},
        {"{\"lanes\": [{\"points\": [[0,0,0],[0,0,10]], \"speeed\": 30}]}", "lane 0: unknown property speeed"},
        {"{\"lanes\": [{\"points\": [[0,0,0],[0,0,0.1]]}]}", "lane 0: is shorter than half a metre"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LaneGraph::Parse(c.text, "grid.lanes.json", &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
        // rfind with position 0 looks at the very start, so this asks that the message begins with
        // the file's name.
        EXPECT_EQ(error.rfind("grid.lanes.json", 0), 0u) << error;
    }
}

TEST(LaneGraphTest, JunctionsWhereWaysMergeTakeTurnsAndBendsDoNot) {
    // A bend: one lane each way, joined at a corner. A T: three streets meeting.
    const std::string bend =
        "{\"lanes\": [{\"points\": [[0,0,0],[0,0,50]], \"next\": [1]}, {\"points\": [[0,0,50],[50,0,50]]},"
        " {\"points\": [[50,0,53],[3,0,53],[-3,0,47]], \"next\": [3]}, {\"points\": [[-3,0,47],[-3,0,0]]}]}";
    std::string error;
    auto g = LaneGraph::Parse(bend, "bend", &error);
    ASSERT_TRUE(g) << error;
    for (auto& l : g->lanes) {
        EXPECT_FALSE(g->junctions[l.endJunction].conflict);
        // With no turns to take there is no line to stop at, so the stop distance is the full
        // length of the lane.
        EXPECT_FLOAT_EQ(l.stopDistance, l.length);
    }
    auto t = LaneGraph::Parse(MakeGrid(3, 60, 40).json, "grid", &error);
    ASSERT_TRUE(t) << error;
    // Where three or four streets meet, ways cross; round a corner of the grid they do not.
    for (auto& jn : t->junctions) {
        // Three junctions a side put the centres at -60, 0 and 60. A corner has both coordinates
        // 60 from the middle, within 5 m; the other five junctions have at least one at 0.
        bool corner = std::fabs(std::fabs(jn.centre.x) - 60) < 5 && std::fabs(std::fabs(jn.centre.z) - 60) < 5;
        EXPECT_EQ(jn.conflict, !corner) << jn.centre.x << ", " << jn.centre.z;
    }
    for (auto& l : t->lanes) {
        if (l.startJunction == l.endJunction || !t->junctions[l.endJunction].conflict) continue;
        // A street lane stops short of the junction ahead: outside its reach, before its end.
        const Junction& ahead = t->junctions[l.endJunction];
        EXPECT_LT(l.stopDistance, l.length);
        // The lane's number comes from its place in the array, which works because l is a
        // reference into that array and not a copy. The 0.3 m leaves room for rounding at the
        // junction's edge.
        EXPECT_GE(Distance(t->PointAt(static_cast<int>(&l - t->lanes.data()), l.stopDistance), ahead.centre),
                  ahead.radius - 0.3f);
    }
}

}  // namespace

// ---------------------------------------------------------------- traffic lights

namespace {

// Every junction where three or more ways come in gets a light.
std::vector<Vec3> CrossingCentres(const LaneGraph& g) {
    std::vector<Vec3> out;
    for (auto& j : g.junctions)
        if (j.conflict && j.entries.size() >= 3) out.push_back(j.centre);
    return out;
}

// A quarter turn on the ground: (0,0,1) becomes (1,0,0). It names the street crossing the one a
// car arrives on.
Vec3 Across(Vec3 d) { return Vec3{d.z, 0, -d.x}; }

}  // namespace

struct LightsCase {
    const char* name;
    const char* lanes;  // empty: this file's grid
};

class TrafficLightsTest : public TrafficTest, public ::testing::WithParamInterface<LightsCase> {};

// Each car that reaches the line of a signalled junction: where it enters, what its light and the
// crossing way's light showed. A car may finish crossing on amber or in the all-red, never while
// the way across has green; one that stood at the line on red waits for its green.
TEST_P(TrafficLightsTest, CarsStopAtTheLineOnRedAndGoOnGreenAndNeverIntoTheCrossingsGreen) {
    Build(true, GetParam().lanes);
    const LaneGraph& g = *manager->lanes;
    manager->signals = CrossingCentres(g);
    ASSERT_GE(manager->signals.size(), 4u);
    using A = TrafficManager::Aspect;
    const float dt = 1 / 60.0f;
    // What was seen of a car on the frame before. Lane -1 matches no real lane, so a car's first
    // frame cannot be mistaken for crossing a line.
    struct Seen {
        int lane = -1;
        float front = 0;
        bool stoodAtRed = false;
    };
    std::map<int, Seen> last;
    int entered = 0, enteredOnGreen = 0, intoCrossingGreen = 0, stoodAtRed = 0, wentAfterRed = 0,
        wentAfterRedNotOnGreen = 0, standingRedPassed = 0;
    for (float t = 0; t < 120; t += dt) {
        MovePlayer(t);
        world.Step(dt);
        for (auto& c : manager->Cars()) {
            if (c.free) continue;
            const Lane& l = g.lanes[c.route[0]];
            // Connectors are left out, as a car on one is already inside the junction; what counts
            // is a street lane whose far end has a light.
            bool signalled = l.startJunction != l.endJunction &&
                             std::find(manager->signals.begin(), manager->signals.end(),
                                       g.junctions[l.endJunction].centre) != manager->signals.end();
            // The distance along the lane is that of the car's centre, but it is the bumper that
            // has to stay behind the line.
            float front = c.distance + c.halfLength;
            Seen& s = last[c.id];
            bool sameLane = s.lane == c.route[0];
            // The line is crossed when the front was short of it on the last frame and has reached
            // it on this one. With the line at 40, going from 39.9 to 40.1 counts once. The lane
            // must be the same, as distances on two lanes cannot be compared.
            if (signalled && sameLane && s.front < l.stopDistance && front >= l.stopDistance) {
                ++entered;
                A own = manager->SignalFor(c.route[0]), across = A::Red;
                Vec3 d = g.EndDirection(c.route[0]);
                ASSERT_TRUE(manager->SignalAt(g.junctions[l.endJunction].centre, Across(d), &across));
                enteredOnGreen += own == A::Green;
                intoCrossingGreen += across == A::Green;
                if (s.stoodAtRed) {
                    ++wentAfterRed;
                    wentAfterRedNotOnGreen += own != A::Green;
                }
                s.stoodAtRed = false;
            }
            if (!sameLane) s.stoodAtRed = false;
            // Standing at red means nearly still and within 3 m behind the line. Cars farther back
            // in the queue are not counted, since it is the car ahead that holds them.
            if (signalled && c.speed < 0.05f && front < l.stopDistance && front > l.stopDistance - 3 &&
                manager->SignalFor(c.route[0]) == A::Red) {
                // Added before the flag is set, so a wait counts once however many frames it
                // lasts.
                stoodAtRed += !s.stoodAtRed;
                s.stoodAtRed = true;
            }
            // Standing at red, it stays behind the line.
            if (s.stoodAtRed && manager->SignalFor(c.route[0]) == A::Red && front > l.stopDistance + 0.05f)
                ++standingRedPassed;
            // Stored last, so that the checks above compare this frame with the one before.
            s.lane = c.route[0];
            s.front = front;
        }
    }
    EXPECT_GT(entered, 40) << "cars went through the signalled junctions";
    EXPECT_GT(enteredOnGreen, entered / 2);
    EXPECT_EQ(intoCrossingGreen, 0) << "entered while the way across had green";
    EXPECT_GT(stoodAtRed, 10) << "cars stood at the line on red";
    EXPECT_GT(wentAfterRed, 5) << "and went on afterwards";
    EXPECT_EQ(wentAfterRedNotOnGreen, 0) << "a car that stood at red went before its green";
    EXPECT_EQ(standingRedPassed, 0);
}

// Five minutes of lights at every crossing: the streets keep flowing, minute after minute, and no
// car waits longer than two of its junction's cycles.
TEST_P(TrafficLightsTest, FiveMinutesOfLightsNeverLockTheStreets) {
    Build(true, GetParam().lanes);
    manager->signals = CrossingCentres(*manager->lanes);
    // Two directions take their turn in a cycle, each with its green, its amber and a time in
    // which neither may go.
    const float cycle = 2 * (manager->signalGreen + manager->signalAmber + manager->signalClear);
    const float dt = 1 / 50.0f;
    std::map<int, Vec3> last;
    std::vector<float> perMinute(5, 0.0f);
    float longestWait = 0;
    for (int frame = 0; frame < 5 * 60 * 50; ++frame) {
        float t = frame * dt;
        MovePlayer(t);
        world.Step(dt);
        for (auto& c : manager->Cars()) {
            auto it = last.find(c.id);
            // The time comes from the frame number and is not summed up, so the last frame is at
            // 299.98 s and the index ends at 4, within the five minutes. A car seen for the first
            // time adds no distance.
            if (it != last.end()) perMinute[static_cast<size_t>(t / 60)] += Distance(it->second, c.position);
            last[c.id] = c.position;
            if (!c.free) longestWait = std::max(longestWait, c.stuckTime);
        }
    }
    // The first minute is the measure for the later ones: a street that slowly locks would drop
    // below 60 % of it.
    for (size_t m = 1; m < perMinute.size(); ++m)
        EXPECT_GT(perMinute[m], perMinute[0] * 0.6f) << "minute " << m << " against the first";
    EXPECT_GT(perMinute[0], manager->maxCars * 60 * 2.0f) << "metres driven in the first minute";
    EXPECT_LT(longestWait, 2 * cycle);
}

INSTANTIATE_TEST_SUITE_P(Networks, TrafficLightsTest,
                         ::testing::Values(LightsCase{"Grid", ""}, LightsCase{"City", "World/Freeroam/Lanes"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lamp head shows the cycle to the traffic it faces: red to one way while the way across has
// green, and the lit lamp follows the cycle round.
TEST_F(TrafficTest, ALampHeadLightsTheLampOfTheWayItFaces) {
    Build();
    const LaneGraph& g = *manager->lanes;
    manager->signals = CrossingCentres(g);
    Vec3 centre = manager->signals.front();
    // The lamps are created before the component is added, so they are there whenever it first
    // looks for them.
    auto head = [&](const char* name, Vec3 facing) {
        Object* o = world.CreateObject(name);
        o->SetPosition(centre + facing * 9 + Vec3{0, 4, 0});
        o->SetRotation(Quat::LookRotation(facing));
        for (const char* lamp : {"Red", "Amber", "Green"}) world.CreateObject(lamp, o);
        o->AddComponent<TrafficLight>();
        return o;
    };
    // Facing south: the cars coming north see it; facing west, those going east.
    Object* northbound = head("North", {0, 0, -1});
    Object* eastbound = head("East", {-1, 0, 0});
    // Joins the names of the lit lamps. Two at once would read as RedGreen and none as an empty
    // text, and either would spoil the comparison with the three single names below.
    auto lit = [](Object* h) {
        std::string out;
        for (const char* lamp : {"Red", "Amber", "Green"})
            if (h->FindChild(lamp)->ActiveSelf()) out += lamp;
        return out;
    };
    std::set<std::string> shownNorth;
    int frames = 0, bothGreen = 0, mismatched = 0;
    const float cycle = 2 * (manager->signalGreen + manager->signalAmber + manager->signalClear);
    // One and a half cycles, so each colour comes up whichever part of the cycle the run starts
    // in.
    for (float t = 0; t < cycle * 1.5f; t += 1 / 30.0f, ++frames) {
        world.Step(1 / 30.0f);
        std::string n = lit(northbound), e = lit(eastbound);
        shownNorth.insert(n);
        bothGreen += n == "Green" && e == "Green";
        TrafficManager::Aspect a;
        // The signal is asked by direction of travel, which is opposite to the way the head faces:
        // cars going north look at a head that faces south.
        ASSERT_TRUE(manager->SignalAt(centre, {0, 0, 1}, &a));
        const char* want = a == TrafficManager::Aspect::Red     ? "Red"
                           : a == TrafficManager::Aspect::Amber ? "Amber"
                                                                : "Green";
        mismatched += n != want;
    }
    EXPECT_EQ(shownNorth, (std::set<std::string>{"Red", "Amber", "Green"})) << "one lamp lit at a time, each in turn";
    EXPECT_EQ(bothGreen, 0);
    EXPECT_LE(mismatched, 1) << "of " << frames << " frames (the head may show a step late)";
    EXPECT_TRUE(northbound->GetComponent<TrafficLight>()->HasJunction());
}
