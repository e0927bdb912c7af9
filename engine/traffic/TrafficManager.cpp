#include "engine/traffic/TrafficManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficSpawner.h"

namespace eng {

CARSHOP_COMPONENT(TrafficManager) {
    t.Field("lanes", &TrafficManager::lanes)
        .Field("carsParent", &TrafficManager::carsParent)
        .Field("carTemplates", &TrafficManager::carTemplates)
        .Field("maxCars", &TrafficManager::maxCars)
        .Field("spawnRadius", &TrafficManager::spawnRadius)
        .Field("spawnInnerRadius", &TrafficManager::spawnInnerRadius)
        .Field("despawnRadius", &TrafficManager::despawnRadius)
        .Field("clearAfter", &TrafficManager::clearAfter)
        .Field("viewAspect", &TrafficManager::viewAspect)
        .Field("density", &TrafficManager::density)
        .Field("signals", &TrafficManager::signals)
        .Field("signalGreen", &TrafficManager::signalGreen)
        .Field("signalAmber", &TrafficManager::signalAmber)
        .Field("signalClear", &TrafficManager::signalClear)
        .Method("Clear", &TrafficManager::Clear);
}

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Car following: the usual intelligent-driver terms.
constexpr float kAccel = 1.8f;          // m/s²
constexpr float kComfortBrake = 3.0f;   // m/s²
constexpr float kMaxBrake = 9.0f;       // m/s²
constexpr float kMinGap = 2.5f;         // m, bumper to bumper at a standstill
constexpr float kHeadway = 1.2f;        // s
constexpr float kHardGap = 0.4f;        // never closer than this, whatever the model says
constexpr float kLookahead = 80.0f;     // m of chosen route ahead
constexpr float kTurnSpeed = 5.0f;      // m/s through a right-angle turn
constexpr float kJunctionSpeed = 8.0f;  // m/s at most through a junction shared with others
constexpr float kPlayerHalfLength = 2.4f, kPlayerHalfWidth = 1.1f;
constexpr float kStuckRemoval = 30.0f;  // s standing still before a car out of sight is taken away
constexpr float kSignalReach = 16.0f;   // m from a signal's point to its junction's centre
constexpr float kCell = 32.0f;          // m, the side of a square of the following grid

int CellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }
long long CellKey(int x, int z) {
    return (static_cast<long long>(x) << 32) + (static_cast<long long>(z) + (1LL << 30));
}

float Horizontal(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Distance along the route from the start of route[0] to the start of route[k], joins included.
struct RouteOffsets {
    float at[9] = {};
    int count = 0;
};

}  // namespace

Object* TrafficManager::Centre() const {
    TrafficSpawner* s = spawner.Get();
    return s ? s->OwnerObject() : nullptr;
}

void TrafficManager::Awake() {}

int TrafficManager::WantedCars() const {
    return static_cast<int>(std::lround(static_cast<double>(maxCars) * std::max(0.0f, density)));
}

float TrafficManager::RingScale() const { return density > 1 ? std::sqrt(density) : 1.0f; }

void TrafficManager::Start() {
    if (!lanes) Log::Warning("TrafficManager on " + GetObject().Path() + ": no lane graph, so no traffic");
    LoadModels();
}

void TrafficManager::OnDestroy() { Clear(); }

void TrafficManager::LoadModels() {
    modelsLoaded = true;
    models.clear();
    for (const std::string& path : carTemplates) {
        auto t = GetWorld().GetResources().Load<Template>(path);
        if (!t || !t->Root()) {
            Log::Error("TrafficManager on " + GetObject().Path() + ": no car template \"" + path + "\"");
            continue;
        }
        Model m;
        m.source = t;
        if (auto* box = t->Root()->GetComponent<BoxCollider>()) {
            Vec3 s = t->Root()->LocalScale();
            m.halfLength = std::fabs(box->size.z * s.z) * 0.5f;
            m.halfWidth = std::fabs(box->size.x * s.x) * 0.5f;
        }
        models.push_back(m);
    }
}

void TrafficManager::SetSpawner(TrafficSpawner* s) {
    if (spawner.Get() != s) spawnerAge = 0;
    spawner = s;
}

void TrafficManager::FixedUpdate() { Step(Time::FixedDeltaTime()); }

void TrafficManager::Step(float dt) {
    if (dt <= 0) return;
    signalClock += dt;
    // Cars taken away by someone else (their parent destroyed, a scene change).
    for (size_t i = cars.size(); i-- > 0;)
        if (!cars[i].object || cars[i].object->IsDestroyed()) {
            ForgetCar(cars[i].id);
            cars.erase(cars.begin() + static_cast<long>(i));
            ++removedTotal;
        }
    if (!spawner) {
        // No spawner, no traffic.
        if (!cars.empty()) Clear();
        return;
    }
    if (!lanes) return;
    Object* parent = carsParent ? carsParent.Get() : OwnerObject();
    if (!parent->ActiveInHierarchy()) {
        hidden = true;  // hidden with its zone: everything stands still
        return;
    }
    if (turns.size() != lanes->junctions.size() || turnsFor != lanes.get()) {
        turns.assign(lanes->junctions.size(), {});
        crossing.clear();
        turnsFor = lanes.get();
    }
    if (!modelsLoaded) LoadModels();
    if (signalsFor != lanes.get() || signalsMapped != signals.size()) MapSignals();

    cameraAge += dt;
    spawnerAge += dt;
    if (cameraAge > 0.5f) RefreshCamera();
    Vec3 centre = Centre()->Position();
    if (hidden) {
        // Shown again: the player may have gone anywhere meanwhile; clear its spot.
        hidden = false;
        for (size_t i = cars.size(); i-- > 0;)
            if (Horizontal(cars[i].object->Position(), centre) < cars[i].halfLength + kPlayerHalfLength + 4)
                RemoveCar(i);
    }

    for (size_t i = 0; i < cars.size(); ++i) {
        Car& c = cars[i];
        c.position = c.object->Position();
        c.forward = c.object->Forward();
    }
    IndexCars();
    for (size_t i = 0; i < cars.size(); ++i) {
        Car& c = cars[i];
        if (c.free) continue;
        int lane = c.route[0];
        Drive(c, dt);
        if (c.route[0] != lane) {
            if (carsOnLane[c.route[0]].empty()) lanesUsed.push_back(c.route[0]);
            carsOnLane[c.route[0]].push_back(static_cast<int>(i));
        }
        maxMoved = std::max(maxMoved, Distance(c.position, indexedAt[i]));
        lowestY = std::min(lowestY, c.position.y);
        highestY = std::max(highestY, c.position.y);
    }

    const float ring = RingScale();
    for (size_t i = cars.size(); i-- > 0;) {
        Car& c = cars[i];
        float d = Horizontal(c.position, centre);
        bool remove = false;
        if (c.free) {
            c.freeTime += dt;
            if (c.pushDelay > 0 && --c.pushDelay == 0) {
                if (Rigidbody* rb = c.body.Get()) rb->AddForce(c.push, ForceMode::VelocityChange);
                if (Rigidbody* h = c.hitter.Get(); h && !h->isKinematic)
                    h->AddForce(c.hitterShare, ForceMode::VelocityChange);
            }
            remove = (c.freeTime > clearAfter && !InView(c.position, c.halfLength + 1)) ||
                     c.freeTime > clearAfter * 3 || d > despawnRadius * ring;
        } else {
            remove = (d > despawnRadius * ring && !InView(c.position, c.halfLength + 1)) ||
                     d > despawnRadius * ring * 1.5f ||
                     (c.stuckTime > kStuckRemoval && !InView(c.position, c.halfLength + 1));
        }
        if (remove) RemoveCar(i);
    }

    if (spawner->IsActiveAndEnabled() && static_cast<int>(cars.size()) < WantedCars() && !models.empty())
        SpawnCars((cars.empty() ? 64 : 8) * std::max(1, static_cast<int>(std::lround(density))));
}

void TrafficManager::ExtendRoute(Car& c) {
    const LaneGraph& g = *lanes;
    float ahead = -c.distance;
    for (size_t k = 0; k < c.route.size(); ++k) {
        ahead += g.lanes[c.route[k]].length;
        if (k + 1 < c.route.size()) {
            const Lane& l = g.lanes[c.route[k]];
            auto it = std::find(l.next.begin(), l.next.end(), c.route[k + 1]);
            ahead += l.joinLengths[static_cast<size_t>(it - l.next.begin())];
        }
    }
    while (ahead < kLookahead && c.route.size() < 8) {
        const Lane& last = g.lanes[c.route.back()];
        if (last.next.empty()) break;
        size_t pick = static_cast<size_t>(GlobalRandom().Range(0, static_cast<int>(last.next.size())));
        c.route.push_back(last.next[pick]);
        ahead += last.joinLengths[pick] + g.lanes[last.next[pick]].length;
    }
}

namespace {

int JoinIndex(const Lane& l, int nextLane) {
    auto it = std::find(l.next.begin(), l.next.end(), nextLane);
    return static_cast<int>(it - l.next.begin());
}

// Where a car is `d` metres past the start of route[0], joins included.
Vec3 RoutePoint(const LaneGraph& g, const std::vector<int>& route, float d, Vec3* dir) {
    if (d < 0) {
        Vec3 start = g.lanes[route[0]].points.front(), back = g.StartDirection(route[0]);
        if (dir) *dir = back;
        return start + back * d;
    }
    for (size_t k = 0; k < route.size(); ++k) {
        const Lane& l = g.lanes[route[k]];
        if (d <= l.length || k + 1 == route.size()) return g.PointAt(route[k], d, dir);
        d -= l.length;
        int j = JoinIndex(l, route[k + 1]);
        if (d <= l.joinLengths[j]) return g.JoinPoint(route[k], j, d, dir);
        d -= l.joinLengths[j];
    }
    return g.PointAt(route.back(), g.lanes[route.back()].length, dir);
}

RouteOffsets Offsets(const LaneGraph& g, const std::vector<int>& route, float distance) {
    RouteOffsets o;
    o.count = static_cast<int>(std::min<size_t>(route.size(), 8));
    o.at[0] = -distance;
    for (int k = 0; k + 1 < o.count; ++k) {
        const Lane& l = g.lanes[route[k]];
        o.at[k + 1] = o.at[k] + l.length + l.joinLengths[JoinIndex(l, route[k + 1])];
    }
    return o;
}

}  // namespace

void TrafficManager::Place(Car& c) {
    const LaneGraph& g = *lanes;
    Vec3 dir;
    Vec3 p = RoutePoint(g, c.route, c.distance, &dir);
    // Heading from the axles, so that the body turns smoothly round corners.
    float axle = std::min(1.3f, c.halfLength * 0.6f);
    Vec3 front = RoutePoint(g, c.route, c.distance + axle, nullptr);
    Vec3 rear = RoutePoint(g, c.route, c.distance - axle, nullptr);
    Vec3 f = front - rear;
    if (f.SqrLength() > 1e-6f) dir = f.Normalized();
    c.object->SetPosition(p);
    c.object->SetRotation(Quat::LookRotation(dir));
    c.position = p;
    c.forward = dir;
}

void TrafficManager::Drive(Car& c, float dt) {
    const LaneGraph& g = *lanes;
    ExtendRoute(c);
    RouteOffsets off = Offsets(g, c.route, c.distance);
    float v = c.speed;
    float desired = g.lanes[c.route[0]].speed;
    const Lane& current = g.lanes[c.route[0]];
    if (current.startJunction == current.endJunction && g.junctions[current.endJunction].conflict)
        desired = std::min(desired, kJunctionSpeed);
    float gap = kInf, leaderSpeed = 0;
    auto constrain = [&](float gp, float vl) {
        if (gp < gap) {
            gap = gp;
            leaderSpeed = vl;
        }
    };
    // A speed it can still brake to comfortably by the time it gets `d` metres on.
    auto capAt = [&](float d, float speed) {
        desired = std::min(desired, std::sqrt(speed * speed + 2 * kComfortBrake * std::max(0.0f, d)));
    };

    for (int k = 0; k < off.count; ++k) {
        const Lane& l = g.lanes[c.route[k]];
        if (off.at[k] > kLookahead) break;
        for (size_t p = 1; p + 1 < l.points.size(); ++p)
            if (l.corners[p] > 10) {
                float d = off.at[k] + l.distances[p] - c.halfLength;
                if (d > -c.halfLength * 2) capAt(d, Lerp(l.speed, kTurnSpeed, Clamp(l.corners[p] / 90.0f, 0, 1)));
            }
        float toEnd = off.at[k] + l.length - c.halfLength;
        float centreToEnd = off.at[k] + l.length;
        if (k + 1 < off.count) {
            const Lane& nx = g.lanes[c.route[k + 1]];
            int j = JoinIndex(l, c.route[k + 1]);
            float turn = Lerp(std::min(l.speed, nx.speed), kTurnSpeed, Clamp(l.joinAngles[j] / 90.0f, 0, 1));
            if (g.junctions[l.endJunction].conflict) turn = std::min(turn, kJunctionSpeed);
            capAt(toEnd, turn);
            if (nx.startJunction == nx.endJunction && g.junctions[nx.endJunction].conflict)
                capAt(centreToEnd, std::min(turn, kJunctionSpeed));
            capAt(off.at[k + 1] - c.halfLength, nx.speed);
        } else if (l.next.empty()) {
            constrain(toEnd, 0);  // a dead end
        }
    }

    // Its turn through the next junction shared with other ways.
    for (int k = 0; k < off.count; ++k) {
        const Lane& l = g.lanes[c.route[k]];
        int jn = l.endJunction;
        if (!g.junctions[jn].conflict || l.startJunction == jn) continue;
        if (std::find(c.held.begin(), c.held.end(), jn) != c.held.end()) continue;
        float toStop = off.at[k] + l.stopDistance - c.halfLength;
        float asking = v * v / (2 * kComfortBrake) + 15.0f;
        if (toStop > asking) break;
        // A light that stops it: it waits at the line out of the queue for the turn, so that the
        // ways on green are not held behind it.
        Aspect light = SignalFor(c.route[k]);
        bool stopsForLight = toStop > -0.5f &&
                             (light == Aspect::Red || (light == Aspect::Amber && toStop > v * v / (2 * kComfortBrake)));
        if (stopsForLight) {
            std::erase_if(turns[jn].queue, [&](const Movement& m) { return m.car == c.id; });
            constrain(toStop, 0);
            break;
        }
        int nextLane = k + 1 < off.count ? c.route[k + 1] : -1;
        if (!RequestTurn(c, jn, c.route[k], nextLane, toStop < -0.5f)) constrain(toStop, 0);
        break;
    }

    Vec3 right = Cross(Vec3::Up(), c.forward);
    GatherAhead(c, off.count);
    for (int index : ahead) {
        const Car& o = cars[static_cast<size_t>(index)];
        if (o.id == c.id) continue;
        if (o.free) {
            Vec3 rel = o.position - c.position;
            float f = Dot(rel, c.forward);
            if (f > 0 && f < kLookahead && std::fabs(Dot(rel, right)) < c.halfWidth + o.halfLength)
                constrain(f - c.halfLength - o.halfLength, 0);
            continue;
        }
        bool onRoute = false;
        for (int k = 0; k < off.count; ++k) {
            if (o.route[0] != c.route[k]) continue;
            if (k == 0 && (o.distance < c.distance || (o.distance == c.distance && o.id < c.id))) continue;
            constrain(off.at[k] + o.distance - c.halfLength - o.halfLength, o.speed);
            onRoute = true;
            break;
        }
        if (onRoute) continue;
        // A car just ahead going the same way on no lane of the route (merged in from the side).
        Vec3 rel = o.position - c.position;
        float f = Dot(rel, c.forward);
        if (f > 0 && f < 12 + v && Dot(o.forward, c.forward) > 0.7f &&
            std::fabs(Dot(rel, right)) < c.halfWidth + o.halfWidth + 0.3f)
            constrain(f - c.halfLength - o.halfLength, o.speed * Dot(o.forward, c.forward));
    }
    if (Object* player = Centre()) {
        Vec3 rel = player->Position() - c.position;
        float f = Dot(rel, c.forward);
        if (f > 0 && f < kLookahead && std::fabs(Dot(rel, right)) < c.halfWidth + kPlayerHalfWidth + 0.3f)
            constrain(f - c.halfLength - kPlayerHalfLength, 0);
    }

    float freeTerm = 1 - std::pow(v / std::max(desired, 0.1f), 4.0f);
    float interaction = 0;
    if (gap < kInf) {
        float dv = v - leaderSpeed;
        float wanted = kMinGap + std::max(0.0f, v * kHeadway + v * dv / (2 * std::sqrt(kAccel * kComfortBrake)));
        float r = wanted / std::max(gap, 0.1f);
        interaction = r * r;
    }
    float acc = kAccel * (freeTerm - interaction);
    // Down to the speed wanted ahead (a turn, a junction) without overshooting it.
    if (v > desired) acc = std::min(acc, (std::max(desired, v - kMaxBrake * dt) - v) / dt);
    acc = Clamp(acc, -kMaxBrake, kAccel);
    v = std::max(0.0f, v + acc * dt);
    float ds = v * dt;
    if (gap < kInf && ds > gap - kHardGap) {
        ds = std::max(0.0f, gap - kHardGap);
        v = ds / dt;
    }
    // Coming to rest behind something that stands, the model would creep a few centimetres past
    // the standing gap at this step: the last step stops on it instead.
    if (gap < kInf && leaderSpeed < 0.01f && ds > gap - kMinGap) {
        ds = std::max(0.0f, std::min(ds, gap - kMinGap));
        v = ds / dt;
    }
    c.speed = v;
    c.stuckTime = v < 0.1f ? c.stuckTime + dt : 0.0f;
    c.distance += ds;
    // Onto the next lane of the route once past this one and its join.
    while (c.route.size() > 1) {
        const Lane& l = g.lanes[c.route[0]];
        float through = l.length + l.joinLengths[JoinIndex(l, c.route[1])];
        if (c.distance < through) break;
        c.distance -= through;
        c.route.erase(c.route.begin());
    }
    if (c.route.size() == 1) c.distance = std::min(c.distance, g.lanes[c.route[0]].length);
    // Its turns end once it is out of the junction.
    const Lane& now = g.lanes[c.route[0]];
    for (size_t h = c.held.size(); h-- > 0;) {
        int jn = c.held[h];
        bool before = now.endJunction == jn;
        bool inside = now.startJunction == jn && c.distance - c.halfLength < now.exitDistance;
        if (!before && !inside) {
            auto& t = turns[jn];
            std::erase_if(t.holders, [&](const Movement& m) { return m.car == c.id; });
            c.held.erase(c.held.begin() + static_cast<long>(h));
        }
    }
    Place(c);
    if (TrafficCar* m = c.marker.Get()) m->speed = v;
}

void TrafficManager::IndexCars() {
    for (int l : lanesUsed) carsOnLane[static_cast<size_t>(l)].clear();
    lanesUsed.clear();
    carsOnLane.resize(lanes->lanes.size());
    grid.clear();
    freeCars.clear();
    indexedAt.resize(cars.size());
    maxMoved = 0;
    lowestY = std::numeric_limits<float>::max();
    highestY = std::numeric_limits<float>::lowest();
    widestHalf = 0;
    for (size_t i = 0; i < cars.size(); ++i) {
        const Car& c = cars[i];
        int index = static_cast<int>(i);
        indexedAt[i] = c.position;
        if (c.free) {
            freeCars.push_back(index);
            continue;
        }
        auto& onLane = carsOnLane[static_cast<size_t>(c.route[0])];
        if (onLane.empty()) lanesUsed.push_back(c.route[0]);
        onLane.push_back(index);
        grid.push_back({CellKey(CellOf(c.position.x), CellOf(c.position.z)), index});
        lowestY = std::min(lowestY, c.position.y);
        highestY = std::max(highestY, c.position.y);
        widestHalf = std::max(widestHalf, c.halfWidth);
    }
    std::sort(grid.begin(), grid.end());
}

// Every car that the following tests below could take as the one ahead of `c`: the free ones,
// those on a lane of its route, and those near enough to have merged in ahead of it.
void TrafficManager::GatherAhead(const Car& c, int routeLanes) {
    ahead.clear();
    ahead.insert(ahead.end(), freeCars.begin(), freeCars.end());
    for (int k = 0; k < routeLanes; ++k) {
        const auto& onLane = carsOnLane[static_cast<size_t>(c.route[static_cast<size_t>(k)])];
        ahead.insert(ahead.end(), onLane.begin(), onLane.end());
    }
    // The merge test takes a car less than 12 + v ahead along the heading and less than the two
    // half widths and 0.3 m aside; the heading may climb, so the ground distance that allows is
    // bounded with the height between the lowest and highest car.
    Vec3 f = c.forward;
    float flat = std::sqrt(f.x * f.x + f.z * f.z);
    if (flat < 0.2f || followEveryCar) {
        for (size_t i = 0; i < cars.size(); ++i) ahead.push_back(static_cast<int>(i));
    } else {
        float along = (12 + c.speed + (highestY - lowestY) * std::fabs(f.y)) / flat;
        float aside = (c.halfWidth + widestHalf + 0.3f) / flat;
        float reach = std::sqrt(along * along + aside * aside) + maxMoved + 1.0f;
        int x0 = CellOf(c.position.x - reach), x1 = CellOf(c.position.x + reach);
        long long z0 = CellOf(c.position.z - reach), z1 = CellOf(c.position.z + reach);
        for (int x = x0; x <= x1; ++x) {
            auto it = std::lower_bound(grid.begin(), grid.end(), CellEntry{CellKey(x, static_cast<int>(z0)), -1});
            long long last = CellKey(x, static_cast<int>(z1));
            for (; it != grid.end() && it->cell <= last; ++it) ahead.push_back(it->car);
        }
    }
    std::sort(ahead.begin(), ahead.end());
    ahead.erase(std::unique(ahead.begin(), ahead.end()), ahead.end());
}

bool TrafficManager::Compatible(const Movement& a, const Movement& b) {
    // Followers on one lane keep their gap by themselves, wherever each goes on to.
    if (a.entry == b.entry) return true;
    if (a.next < 0 || b.next < 0) return false;
    std::pair<int, int> ma{a.entry, a.next}, mb{b.entry, b.next};
    std::pair<std::pair<int, int>, std::pair<int, int>> key = ma < mb ? std::make_pair(ma, mb) : std::make_pair(mb, ma);
    auto it = crossing.find(key);
    if (it != crossing.end()) return !it->second;
    // Ways meet where they come closer than two car widths, or within a car's length while not
    // side by side (a turning car's corners swing wide): a crossing or a merge.
    std::vector<Vec3> pa = lanes->MovementPath(a.entry, a.next), pb = lanes->MovementPath(b.entry, b.next);
    bool meet = false;
    for (size_t i = 0; i < pa.size() && !meet; ++i)
        for (size_t j = 0; j < pb.size() && !meet; ++j) {
            float d2 = (pa[i] - pb[j]).SqrLength();
            if (d2 >= 5.5f * 5.5f) continue;
            if (d2 < 2.8f * 2.8f) {
                meet = true;
                break;
            }
            Vec3 da = pa[std::min(i + 1, pa.size() - 1)] - pa[i > 0 ? i - 1 : 0];
            Vec3 db = pb[std::min(j + 1, pb.size() - 1)] - pb[j > 0 ? j - 1 : 0];
            meet = std::fabs(Dot(da.Normalized(), db.Normalized())) < 0.985f;
        }
    crossing[key] = meet;
    return !meet;
}

bool TrafficManager::RequestTurn(Car& c, int jn, int entryLane, int nextLane, bool force) {
    JunctionTurn& t = turns[jn];
    Movement mine{c.id, entryLane, nextLane};
    bool go = true;
    if (!force) {
        for (const Movement& h : t.holders) go = go && Compatible(h, mine);
        // Nor past one waiting before it whose way it would cross: each gets its turn.
        for (const Movement& q : t.queue) {
            if (q.car == c.id || !go) break;
            go = Compatible(q, mine);
        }
    }
    if (go) {
        t.holders.push_back(mine);
        std::erase_if(t.queue, [&](const Movement& m) { return m.car == c.id; });
        c.held.push_back(jn);
        return true;
    }
    bool queued = false;
    for (Movement& q : t.queue)
        if (q.car == c.id) {
            q = mine;
            queued = true;
        }
    if (!queued) t.queue.push_back(mine);
    return false;
}

void TrafficManager::MapSignals() {
    signalsFor = lanes.get();
    signalsMapped = signals.size();
    signalOf.assign(lanes ? lanes->junctions.size() : 0, -1);
    if (!lanes) return;
    for (size_t k = 0; k < signals.size(); ++k) {
        int best = -1;
        float nearest = kSignalReach;
        for (size_t j = 0; j < lanes->junctions.size(); ++j) {
            float d = Horizontal(lanes->junctions[j].centre, signals[k]);
            if (d < nearest) {
                nearest = d;
                best = static_cast<int>(j);
            }
        }
        if (best >= 0) signalOf[static_cast<size_t>(best)] = static_cast<int>(k);
    }
}

TrafficManager::Aspect TrafficManager::AspectOf(int signal, Vec3 direction) const {
    float phase = signalGreen + signalAmber + signalClear;
    float cycle = 2 * phase;
    if (!(cycle > 0)) return Aspect::Green;
    // Neighbouring junctions start their cycles apart, so that the city's lights do not all
    // turn at once.
    float t = std::fmod(signalClock + std::fmod(signal * 7.0f, cycle), cycle);
    bool alongX = std::fabs(direction.x) > std::fabs(direction.z);
    float own = std::fmod(t - (alongX ? phase : 0.0f) + cycle, cycle);
    if (own < signalGreen) return Aspect::Green;
    if (own < signalGreen + signalAmber) return Aspect::Amber;
    return Aspect::Red;
}

TrafficManager::Aspect TrafficManager::SignalFor(int lane) const {
    if (!lanes || signalsFor != lanes.get() || lane < 0 || lane >= static_cast<int>(lanes->lanes.size()))
        return Aspect::Green;
    const Lane& l = lanes->lanes[static_cast<size_t>(lane)];
    if (l.endJunction < 0 || l.startJunction == l.endJunction) return Aspect::Green;
    int signal = signalOf[static_cast<size_t>(l.endJunction)];
    return signal < 0 ? Aspect::Green : AspectOf(signal, lanes->EndDirection(lane));
}

bool TrafficManager::SignalAt(Vec3 point, Vec3 direction, Aspect* aspect) const {
    int best = -1;
    float nearest = kSignalReach * 2;
    for (size_t k = 0; k < signals.size(); ++k) {
        float d = Horizontal(signals[k], point);
        if (d < nearest) {
            nearest = d;
            best = static_cast<int>(k);
        }
    }
    if (best < 0) return false;
    if (aspect) *aspect = AspectOf(best, direction);
    return true;
}

void TrafficManager::ForgetCar(int id) {
    for (auto& t : turns) {
        std::erase_if(t.holders, [&](const Movement& m) { return m.car == id; });
        std::erase_if(t.queue, [&](const Movement& m) { return m.car == id; });
    }
    for (auto& c : cars)
        if (c.id == id) c.held.clear();
}

void TrafficManager::MakeFree(Car& c, Vec3 push) {
    if (c.free) return;
    c.free = true;
    c.freeTime = 0;
    c.push = push;
    // Freed during a physics step: the body is rebuilt as a free one at the next, so the knock
    // can be given at the step after.
    c.pushDelay = 2;
    ForgetCar(c.id);
    if (Rigidbody* rb = c.body.Get()) {
        // The body keeps the velocity it was driven at.
        rb->isKinematic = false;
        rb->WakeUp();
    }
    if (TrafficCar* m = c.marker.Get()) {
        m->hit = true;
        m->speed = 0;
    }
}

void TrafficManager::OnCarHit(TrafficCar* car, Rigidbody* hitter, Vec3 relativeVelocity, Vec3 normal) {
    for (auto& c : cars) {
        if (c.marker.Get() != car || c.free) continue;
        // A driven car stood firm for the step of the impact, like a wall: the hitter lost all its
        // speed into it. Both get back what a meeting of two free bodies would have left them,
        // together, once the car is free.
        float mass = c.body ? c.body->mass : 1200.0f;
        float hitterMass = hitter ? hitter->mass : 0.0f;
        Vec3 n = normal.SqrLength() > 1e-6f ? normal.Normalized() : relativeVelocity.Normalized();
        float approach = std::max(0.0f, Dot(relativeVelocity, n));
        Vec3 shared = n * (approach * hitterMass / std::max(1.0f, hitterMass + mass));
        c.hitter = hitter;
        c.hitterShare = shared;
        Vec3 push = shared;
        push.y = std::max(0.0f, push.y);
        MakeFree(c, push);
    }
}

void TrafficManager::RemoveCar(size_t index) {
    Car& c = cars[index];
    ForgetCar(c.id);
    if (Object* o = c.object.Get()) GetWorld().Destroy(o);
    cars.erase(cars.begin() + static_cast<long>(index));
    ++removedTotal;
}

void TrafficManager::Clear() {
    while (!cars.empty()) RemoveCar(cars.size() - 1);
    for (auto& t : turns) t = {};
}

void TrafficManager::RefreshCamera() {
    cameraAge = 0;
    camera = Camera::Main();
}

bool TrafficManager::InView(Vec3 point, float radius) const {
    Camera* cam = camera.Get();
    if (!cam || !cam->IsActiveAndEnabled()) return false;
    const Object& co = cam->GetObject();
    Vec3 d = point - co.Position();
    if (d.Length() > cam->farClip + radius) return false;
    Vec3 l = co.InverseTransformDirection(d);
    if (l.z < -radius) return false;
    float tanV = std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.0f), tanH = tanV * viewAspect;
    return std::fabs(l.x) <= l.z * tanH + radius * std::sqrt(1 + tanH * tanH) &&
           std::fabs(l.y) <= l.z * tanV + radius * std::sqrt(1 + tanV * tanV);
}

bool TrafficManager::Hidden(Vec3 point, Vec3 direction, const Model& m) const {
    // Behind a building: every corner of the car and its middle are cut off from the camera by
    // static geometry (something that moves may move away).
    Camera* cam = camera.Get();
    PhysicsWorld* physics = PhysicsWorld::Find(GetWorld());
    if (!cam || !physics) return false;
    Vec3 eye = cam->GetObject().Position();
    Vec3 right = Cross(Vec3::Up(), direction).Normalized();
    // The middle first: most spots in the frame are in plain sight, and one ray tells.
    for (int k = 8; k >= 0; --k) {
        Vec3 q = point + Vec3{0, 0.8f, 0};
        if (k < 8)
            q = point + direction * ((k & 1 ? 1.0f : -1.0f) * (m.halfLength + 0.5f)) +
                right * ((k & 2 ? 1.0f : -1.0f) * (m.halfWidth + 0.5f)) + Vec3{0, k & 4 ? 2.2f : 0.2f, 0};
        Vec3 d = q - eye;
        float len = d.Length();
        RaycastHit hit;
        if (!physics->Raycast(eye, d, len, &hit)) return false;
        if (!hit.collider || hit.collider->AttachedRigidbody() || hit.distance > len - 0.5f) return false;
    }
    return true;
}

void TrafficManager::SpawnCars(int attempts) {
    const LaneGraph& g = *lanes;
    Vec3 centre = Centre()->Position();
    nearLanesAge += Time::FixedDeltaTime();
    if (nearLanesAge > 1.0f || Horizontal(centre, nearLanesCentre) > 20) {
        nearLanesAge = 0;
        nearLanesCentre = centre;
        nearLanes.clear();
        for (int i = 0; i < static_cast<int>(g.lanes.size()); ++i) {
            const Lane& l = g.lanes[i];
            float d = Horizontal(l.boundsCentre, centre);
            if (d - l.boundsRadius <= spawnRadius * RingScale() && d + l.boundsRadius >= spawnInnerRadius)
                nearLanes.push_back(i);
        }
    }
    if (nearLanes.empty()) return;
    occlusionBudget = 3;  // rays are dear among thousands of colliders: a few spots a step
    float total = 0;
    for (int i : nearLanes) total += g.lanes[i].length;
    for (int a = 0; a < attempts && static_cast<int>(cars.size()) < WantedCars(); ++a) {
        float pick = GlobalRandom().Range(0.0f, total);
        int lane = nearLanes.back();
        for (int i : nearLanes) {
            if (pick < g.lanes[i].length) {
                lane = i;
                break;
            }
            pick -= g.lanes[i].length;
        }
        TrySpawnAt(lane, GlobalRandom().Range(0.0f, g.lanes[lane].length));
    }
}

bool TrafficManager::TrySpawnAt(int lane, float distance) {
    const LaneGraph& g = *lanes;
    const Lane& l = g.lanes[lane];
    const Model& m = models[static_cast<size_t>(GlobalRandom().Range(0, static_cast<int>(models.size())))];
    // Never inside a junction, where cars take turns.
    if (distance - m.halfLength < l.exitDistance + 1 || distance + m.halfLength > l.stopDistance - 1) return false;
    Vec3 dir;
    Vec3 p = g.PointAt(lane, distance, &dir);
    Object* centreObject = Centre();
    float d = Horizontal(p, centreObject->Position());
    if (d < spawnInnerRadius || d > spawnRadius * RingScale()) return false;
    if (InView(p, m.halfLength + 2) && (occlusionBudget-- <= 0 || !Hidden(p, dir, m))) return false;
    // Just after the start, nor ahead of the player: its camera may not have caught up with it yet.
    Vec3 ahead = centreObject->Forward(), to = p - centreObject->Position();
    ahead.y = to.y = 0;
    if (spawnerAge < 2.0f && ahead.SqrLength() > 1e-6f &&
        Dot(ahead.Normalized(), to.Normalized()) > std::cos(70.0f * 3.14159265f / 180.0f))
        return false;
    for (const Car& o : cars) {
        float room = m.halfLength + o.halfLength + 8 + o.speed * 1.5f;
        if (Distance(p, o.position) < room) return false;
    }
    Object* parent = carsParent ? carsParent.Get() : OwnerObject();
    Object* o = GetWorld().Instantiate(*m.source->Root(), p, Quat::LookRotation(dir), parent);
    if (!o) return false;
    // Dozens of cars of a dozen parts each: drawn merged per material, not part by part.
    for (MeshRenderer* mr : o->GetComponentsInChildren<MeshRenderer>(true)) mr->mergeWhileMoving = true;
    Car c;
    c.object = o;
    c.body = o->GetComponent<Rigidbody>();
    c.marker = o->GetComponent<TrafficCar>();
    c.route = {lane};
    c.distance = distance;
    c.speed = l.speed * 0.7f;
    c.halfLength = m.halfLength;
    c.halfWidth = m.halfWidth;
    c.id = nextId++;
    if (Rigidbody* rb = c.body.Get()) rb->isKinematic = true;
    if (TrafficCar* tc = c.marker.Get()) {
        tc->manager = this;
        tc->speed = c.speed;
    }
    ExtendRoute(c);
    Place(c);
    cars.push_back(std::move(c));
    ++spawnedTotal;
    return true;
}

}  // namespace eng
