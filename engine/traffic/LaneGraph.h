#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "engine/math/Vec.h"

namespace eng {

// One direction of one street segment: a polyline on the lane centre, a speed limit, and the
// lanes that start where it ends (the choices at its junction).
struct Lane {
    std::vector<Vec3> points;
    float speed = 40.0f / 3.6f;  // m/s
    std::vector<int> next;

    // Derived by LaneGraph::Build.
    std::vector<float> distances;  // along the lane to each point
    float length = 0;
    std::vector<float> corners;      // turn at each point, degrees (0 at the ends)
    std::vector<float> joinLengths;  // per next lane: the curve from this end to its start
    std::vector<float> joinAngles;   // per next lane: how far the way turns there, degrees
    int startJunction = -1, endJunction = -1;
    int predecessors = 0;
    // A car's front stops here when it may not enter the junction at the end (conflict ends only).
    float stopDistance = 0;
    // Where the lane leaves the junction it starts in (0 when that junction is no conflict).
    float exitDistance = 0;
    Vec3 boundsCentre{};
    float boundsRadius = 0;
};

// Where lanes meet. A conflict junction is one where lanes merge or cross: cars from different
// entries take turns through it.
struct Junction {
    Vec3 centre{};
    float radius = 0;
    bool conflict = false;
    std::vector<int> entries;  // lanes that end here and start elsewhere
};

// The street network traffic drives on, read from
//   {"lanes": [{"points": [[x,y,z], ...], "speed": 40, "next": [laneIndex, ...]}, ...]}
// with speeds in km/h.
class LaneGraph : public Resource {
   public:
    static const char* ResourceTypeName() { return "LaneGraph"; }

    std::vector<Lane> lanes;
    std::vector<Junction> junctions;

    // Null with a message naming `label`, the line and column, the lane and what is wrong when the
    // text is no lane graph (read by the engine's JSON reader: duplicate keys, depth and numbers
    // are checked there), a point lies outside the world or a next lane does not exist.
    static std::shared_ptr<LaneGraph> Parse(const std::string& text, const std::string& label, std::string* error);
    // Derives lengths, junctions and stop lines; call after filling `lanes` by hand.
    // False with a message when a lane is degenerate or names a lane that does not exist.
    bool Build(std::string* error);

    // The point `distance` metres along `lane` (clamped to its ends) and the lane's direction there.
    Vec3 PointAt(int lane, float distance, Vec3* direction = nullptr) const;
    // The curve that bridges lane's end and the start of its `nextIndex`th next lane, `distance`
    // metres along it (a point when they meet).
    Vec3 JoinPoint(int lane, int nextIndex, float distance, Vec3* direction = nullptr) const;
    // The way a car takes through the junction at the end of `entry` when it goes on to `next`
    // (one of entry's next lanes): from entry's stop line to where it has left the junction,
    // a point every metre or so.
    std::vector<Vec3> MovementPath(int entry, int next) const;
    Vec3 StartDirection(int lane) const;
    Vec3 EndDirection(int lane) const;
    float TotalLength() const { return totalLength; }

    // No world reaches further from its origin; past this a float no longer holds a lane's detail.
    static constexpr float kMaxCoordinate = 20000.0f;  // m
    static constexpr float kMaxSpeedKmh = 400.0f;

    // Lane ends closer than this are one junction even when no "next" joins them.
    static constexpr float kJunctionMerge = 8.0f;
    // Lanes no longer than this that branch off or merge are taken for ways through a junction.
    static constexpr float kConnectorLength = 45.0f;
    // A junction reaches this far beyond its outermost lane end (half a street).
    static constexpr float kJunctionMargin = 3.5f;

   private:
    float totalLength = 0;
};

}  // namespace eng
