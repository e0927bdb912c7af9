// The cost of traffic in one physics step (target 0.3 ms): 30 traffic cars driving a 9 by 9
// grid of two-way streets with connector lanes through every junction, around a player that
// circles the middle of the city, on a flat ground collider.
//   BM_TrafficPhysicsStep   one frame of exactly one fixed step: the traffic's fixed update (car
//                           following, junction turns, despawning and spawning) and the physics
//                           step with 30 kinematic cars
//   BM_TrafficDriveOnly     the traffic's own step alone, without physics
//   BM_TrafficPhysicsStep_FreeroamLanes   the first, on the free-roam city's own lane graph
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/traffic/LaneGraph.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/traffic/TrafficSpawner.h"

using namespace eng;

namespace {

// Builds the street lanes first and the junction connectors after them, then prints both as lane
// graph JSON. A lane's position in the array is its index in the next lists, so the order must not
// change between linking and printing.
std::string GridJson(int n, float spacing) {
    // Centres the grid on the origin: with n = 9 and spacing 60, index 0 lies at -240, 4 at 0 and
    // 8 at 240.
    auto at = [&](int i, int j) { return Vec3{(i - (n - 1) / 2.0f) * spacing, 0, (j - (n - 1) / 2.0f) * spacing}; };
    struct L {
        std::vector<Vec3> pts;
        std::vector<int> next;
    };
    std::vector<L> lanes;
    // Street lane indices by the junction they end at and start from. Connectors are never entered
    // here, so the loop that appends them does not visit them.
    std::map<std::pair<int, int>, std::vector<int>> arriving, leaving;
    const int di[4] = {1, -1, 0, 0}, dj[4] = {0, 0, 1, -1};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < 4; ++k) {
                int i2 = i + di[k], j2 = j + dj[k];
                if (i2 < 0 || j2 < 0 || i2 >= n || j2 >= n) continue;
                // The sideways offset r follows the direction of travel. The opposite lane, made
                // when the loop reaches the other junction, falls on the other side of the centre
                // line, 3.5 units away.
                Vec3 a = at(i, j), b = at(i2, j2), d = (b - a).Normalized(), r = Cross(Vec3::Up(), d) * 1.75f;
                leaving[{i, j}].push_back(static_cast<int>(lanes.size()));
                arriving[{i2, j2}].push_back(static_cast<int>(lanes.size()));
                // Both ends stop 7 units short of their junctions, leaving room for the
                // connectors: a street of 60 gets lanes of 46.
                lanes.push_back({{a + d * 7 + r, b - d * 7 + r}, {}});
            }
    auto dirOf = [&](int l) { return (lanes[l].pts.back() - lanes[l].pts.front()).Normalized(); };
    for (auto& [junction, ins] : arriving)
        for (int in : ins)
            for (int out : leaving[junction]) {
                // Nearly opposite directions would be a U-turn, so an inner junction gets 3 exits
                // for each of its 4 arriving lanes.
                if (Dot(dirOf(in), dirOf(out)) < -0.9f) continue;
                Vec3 p0 = lanes[in].pts.back(), p1 = lanes[out].pts.front();
                // Straight on takes the midpoint; a turn takes the corner where the two lane lines
                // cross. Heading along +x from (-7, 0, -1.75) to (1.75, 0, 7), the projection is
                // 8.75 and the corner (1.75, 0, -1.75).
                Vec3 mid =
                    Dot(dirOf(in), dirOf(out)) > 0.9f ? (p0 + p1) * 0.5f : p0 + dirOf(in) * Dot(p1 - p0, dirOf(in));
                // Takes the index the connector is about to get, so it has to come before the
                // push_back.
                lanes[in].next.push_back(static_cast<int>(lanes.size()));
                // The points halfway to and from the corner replace the corner itself, which cuts
                // the turn into three gentler segments.
                lanes.push_back({{p0, (p0 + mid) * 0.5f, (mid + p1) * 0.5f, p1}, {out}});
            }
    std::ostringstream os;
    os << "{\"lanes\": [";
    for (size_t i = 0; i < lanes.size(); ++i) {
        os << (i ? "," : "") << "{\"speed\": 45, \"points\": [";
        for (size_t p = 0; p < lanes[i].pts.size(); ++p)
            os << (p ? "," : "") << "[" << lanes[i].pts[p].x << ",0," << lanes[i].pts[p].z << "]";
        os << "], \"next\": [";
        for (size_t p = 0; p < lanes[i].next.size(); ++p) os << (p ? "," : "") << lanes[i].next[p];
        os << "]}";
    }
    os << "]}";
    return os.str();
}

// The scene shared by the three benchmarks, already warmed up when the constructor returns. If the
// lanes fail to load, the constructor stops early with player still null, so check manager->lanes
// before calling Frame.
struct City {
    World world;
    TrafficManager* manager = nullptr;
    Object* player = nullptr;
    float t = 0;

    explicit City(const std::string& lanesResource = "") {
        Log::SetEcho(false);
        // A fixed seed lets each run start from the same global random sequence.
        SeedGlobalRandom(5);
        Object* ground = world.CreateObject("Ground");
        // A box 1 unit high centred at -0.5 has its top at y = 0, the height of the grid's lane
        // points.
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {1000, 1, 1000};
        Object* parent = world.CreateObject("City");
        manager = world.CreateObject("TrafficManager")->AddComponent<TrafficManager>();
        std::string error;
        manager->lanes = lanesResource.empty() ? LaneGraph::Parse(GridJson(9, 60), "grid", &error)
                                               : world.GetResources().Load<LaneGraph>(lanesResource);
        if (!manager->lanes) return;
        manager->carsParent = parent;
        manager->maxCars = 30;
        for (int i = 0; i < 16; ++i) manager->carTemplates.push_back("Traffic/Car" + std::to_string(i));
        player = world.CreateObject("Player");
        world.CreateObject("TrafficSpawner", player)->AddComponent<TrafficSpawner>();
        // Runs 10 simulated seconds (500 x 0.02) so that traffic can build up before anything is
        // timed.
        for (int i = 0; i < 500; ++i) Frame();
    }
    void Frame() {
        t += 0.02f;
        // Angle is distance over radius: at 12 units a second on a circle of radius 95 the player
        // moves 0.24 units a frame and needs about 50 seconds a lap. The position is set before
        // the step so that the step sees it.
        float r = 95, a = t * 12 / r;
        player->SetPosition({r * std::cos(a), 0.5f, r * std::sin(a)});
        world.Step(0.02f);
    }
};

void BM_TrafficPhysicsStep(benchmark::State& state) {
    City city;
    for (auto _ : state) city.Frame();
    state.counters["cars"] = city.manager->CarCount();
}
BENCHMARK(BM_TrafficPhysicsStep)->Unit(benchmark::kMicrosecond);

// Calls the manager directly without Frame, so the player stays where the warm-up left it and the
// world is not stepped.
void BM_TrafficDriveOnly(benchmark::State& state) {
    City city;
    for (auto _ : state) city.manager->Step(0.02f);
    state.counters["cars"] = city.manager->CarCount();
}
BENCHMARK(BM_TrafficDriveOnly)->Unit(benchmark::kMicrosecond);

void BM_TrafficPhysicsStep_FreeroamLanes(benchmark::State& state) {
    City city("World/Freeroam/Lanes");
    if (!city.manager->lanes) {
        state.SkipWithError("no lane graph World/Freeroam/Lanes");
        return;
    }
    for (auto _ : state) city.Frame();
    state.counters["cars"] = city.manager->CarCount();
}
BENCHMARK(BM_TrafficPhysicsStep_FreeroamLanes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
