#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

class WaypointManager;

struct RoutePoint {
    eng::Vec3 position;
    eng::Vec3 direction;
};

struct WaypointNodes {
    std::vector<eng::Ref<eng::Object>> waypoints;  // in driving order; the ring closes by itself
    WaypointManager* track = nullptr;
};

// The race circuit: a closed curve through a ring of waypoint objects, sampled by distance.
class WaypointManager : public eng::Component {
   public:
    WaypointNodes listWaypointNodes;
    bool smoothNodes = true;

    int numNodes = 0;
    std::vector<eng::Vec3> nodes;
    std::vector<float> distances;
    float Length = 0;

    // Scratch of the last evaluation.
    int p0n = 0, p1n = 0, p2n = 0, p3n = 0;
    float i = 0;
    eng::Vec3 P0, P1, P2, P3;

    void Awake() override;

    // Caches node positions and running distances; a ring of fewer than two waypoints has no
    // curve, and sampling it gives the single waypoint (or this object) instead of a crash.
    void CachePositionsAndDistances();
    eng::Vec3 GetRoutePosition(float dist);
    RoutePoint GetRoutePoint(float dist);
    static eng::Vec3 CatmullRom(eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, eng::Vec3 p3, float i);
    const std::vector<eng::Ref<eng::Object>>& Waypoints() const { return listWaypointNodes.waypoints; }
};
