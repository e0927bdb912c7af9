/*
 * Turns a ring of waypoint objects into a closed curve sampled by distance along it.
 * CachePositionsAndDistances copies positions and running distances into nodes and distances;
 * GetRoutePosition then finds the segment for a distance and blends across it. Sampling a ring
 * reads that cache and not the objects, so waypoints that move later need the cache built again.
 */
#include "game/race/WaypointManager.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

using namespace eng;

CARSHOP_COMPONENT(WaypointManager) {
    t.Field("smoothNodes", &WaypointManager::smoothNodes)
        .Field("numNodes", &WaypointManager::numNodes)
        .Field("Length", &WaypointManager::Length)
        .Method("CachePositionsAndDistances", &WaypointManager::CachePositionsAndDistances);
    // Scene data names the ring as a flat list "waypoints".
    FieldInfo f;
    f.name = "waypoints";
    f.type = ValueCodec<std::vector<Ref<Object>>>::Type();
    // The list sits inside listWaypointNodes, where a member pointer like those above cannot
    // reach, so both accessors go through it by hand.
    f.get = [](const Component& c) {
        return ValueCodec<std::vector<Ref<Object>>>::To(
            static_cast<const WaypointManager&>(c).listWaypointNodes.waypoints);
    };
    f.set = [](Component& c, const Value& v) {
        return ValueCodec<std::vector<Ref<Object>>>::From(v,
                                                          static_cast<WaypointManager&>(c).listWaypointNodes.waypoints);
    };
    Registry::Register("WaypointManager", typeid(WaypointManager)).fields.push_back(std::move(f));
}

namespace {
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
}  // namespace

void WaypointManager::Awake() {
    listWaypointNodes.track = this;
    CachePositionsAndDistances();
}

void WaypointManager::CachePositionsAndDistances() {
    const auto& points = listWaypointNodes.waypoints;
    const int n = static_cast<int>(points.size());
    nodes.clear();
    distances.clear();
    Length = 0;
    numNodes = 0;
    if (n <= 1) return;
    nodes.assign(n + 1, Vec3{});
    distances.assign(n + 1, 0.0f);
    float accumulated = 0;
    // Going one past the end makes entry n repeat the first waypoint at the full lap distance: a
    // square of side 10 gives 0, 10, 20, 30, 40.
    for (int k = 0; k <= n; ++k) {
        Object* a = points[k % n].Get();
        Object* b = points[(k + 1) % n].Get();
        if (a && b) {
            nodes[k] = a->Position();
            distances[k] = accumulated;
            accumulated += Distance(a->Position(), b->Position());
        }
    }
    numNodes = n;
}

Vec3 WaypointManager::GetRoutePosition(float dist) {
    const int n = numNodes;
    if (n <= 1 || distances.size() != static_cast<size_t>(n) + 1) {
        const auto& points = listWaypointNodes.waypoints;
        if (!points.empty() && points[0]) return points[0]->Position();
        return GetObject().Position();
    }
    if (Length == 0) Length = distances.back();
    if (Length <= 0) return nodes[0];

    dist = std::fmod(dist, Length);
    if (dist < 0) dist += Length;

    int point = 0;
    while (point < n && distances[point] < dist) ++point;

    // On a square of side 10, distance 35 stops at point 4 and blends nodes 3 and 4 at 0.5.
    // Distance 0 stops at point 0, so p1n wraps to 3 and i becomes 1, which still lands on node 0.
    p1n = (point - 1 + n) % n;
    p2n = point;
    i = InverseLerp(distances[p1n], distances[p2n], dist);

    if (smoothNodes) {
        p0n = (point - 2 + n) % n;
        p2n = point % n;
        p3n = (point + 1) % n;
        P0 = nodes[p0n];
        P1 = nodes[p1n];
        P2 = nodes[p2n];
        P3 = nodes[p3n];
        return CatmullRom(P0, P1, P2, P3, i);
    }
    return Lerp(nodes[p1n], nodes[point], i);
}

RoutePoint WaypointManager::GetRoutePoint(float dist) {
    RoutePoint r;
    r.position = GetRoutePosition(dist);
    // This second call overwrites the scratch fields, which end up describing the point 0.1 ahead.
    Vec3 ahead = GetRoutePosition(dist + 0.1f);
    r.direction = (ahead - r.position).Normalized();
    return r;
}

// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape its tangents there.
Vec3 WaypointManager::CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}
