/*
 * Reads a JSON street network, checks it and answers questions about positions and directions on
 * it. Parse fills only points, speed and next of each lane, then Build derives the rest in stages
 * that lean on each other: lengths first, then joins, then junctions, and last the stop and exit
 * distances, which already use PointAt. The query methods index straight into these derived lists
 * without range checks, so they need valid indices and a Build that returned true. Movement paths
 * are put together from the lane and join queries.
 */
#include "engine/traffic/LaneGraph.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numeric>

#include "engine/data/Json.h"

namespace eng {

namespace {

std::shared_ptr<Resource> LoadLaneGraph(Resources&, const std::string& file, const std::string& path,
                                        std::string* error) {
    // The label keeps what follows the last occurrence of path: with path "streets", the file
    // "/data/streets/a.json" is reported as "Resources/streets/a.json".
    std::string label = "Resources/" + path + file.substr(file.rfind(path) + path.size());
    std::string text;
    if (!ReadTextFile(file, label, text, error)) return nullptr;
    return LaneGraph::Parse(text, label, error);
}

// Initialising this constant is what registers the loader; nothing reads its value, hence the
// attribute.
[[maybe_unused]] const bool registered = [] {
    // A folder of its own keeps lane graphs apart from templates; ".lanes.json" makes that explicit.
    Resources::RegisterType("LaneGraph", {".lanes.json", ".json"}, LoadLaneGraph);
    return true;
}();

struct UnionFind {
    // A node that is its own parent is the root of its set.
    std::vector<int> parent;
    explicit UnionFind(int n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    // Each visited node is hooked onto its grandparent on the way up, which keeps later searches
    // short: in the chain 3, 2, 1, 0 a search from 3 goes to 1 and then to 0.
    int Find(int a) {
        while (parent[a] != a) a = parent[a] = parent[parent[a]];
        return a;
    }
    void Join(int a, int b) {
        a = Find(a);
        b = Find(b);
        // The smaller root wins, so a set's root is its lowest node, whatever the order of the
        // joins.
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
};

float AngleBetween(Vec3 a, Vec3 b) {
    float c = Dot(a.Normalized(), b.Normalized());
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
    return std::acos(Clamp(c, -1.0f, 1.0f)) * 57.29578f;
}

// How many steps of `step` metres cover [from, to]: walks over geometry are bounded by this count
// (plus one for rounding), so they end even where a float no longer moves by a step.
int StepsOver(float from, float to, float step) {
    float span = to - from;
    // Written as a negation so that a NaN span gives 0 as well.
    if (!(span > 0)) return 0;
    // Capped before the cast, since a float too large for an int has no defined conversion. A span
    // of 10.1 m in steps of 0.25 m gives 41.
    return static_cast<int>(std::min(std::ceil(span / step), 1e7f));
}

// Runs from p0 at t = 0 to p1 at t = 1, leaving along m0 and arriving along m1; halfway the
// weights are 0.5, 0.125, 0.5 and -0.125.
Vec3 Hermite(Vec3 p0, Vec3 m0, Vec3 p1, Vec3 m1, float t) {
    float t2 = t * t, t3 = t2 * t;
    return p0 * (2 * t3 - 3 * t2 + 1) + m0 * (t3 - 2 * t2 + t) + p1 * (-2 * t3 + 3 * t2) + m1 * (t3 - t2);
}

}  // namespace

std::shared_ptr<LaneGraph> LaneGraph::Parse(const std::string& text, const std::string& label, std::string* error) {
    nlohmann::json j;
    if (!ParseJson(text, label, j, error)) return nullptr;
    // `at` is the JSON path of the offending value, from which the message gets its position in
    // the text.
    auto fail = [&](const std::string& at, const std::string& what) -> std::shared_ptr<LaneGraph> {
        if (error) *error = JsonWhere(text, label, at) + ": " + what;
        return nullptr;
    };
    if (!j.is_object() || !j.contains("lanes") || !j["lanes"].is_array())
        return fail("", "expected {\"lanes\": [...]}");
    auto g = std::make_shared<LaneGraph>();
    const auto& lanes = j["lanes"];
    const long long count = static_cast<long long>(lanes.size());
    for (size_t i = 0; i < lanes.size(); ++i) {
        const auto& l = lanes[i];
        std::string here = "/lanes/" + std::to_string(i);
        std::string at = "lane " + std::to_string(i) + ": ";
        if (!l.is_object()) return fail(here, at + "expected an object");
        // A misspelt key is an error rather than a silently kept default; "comment" is accepted
        // and ignored.
        for (auto& [k, v] : l.items())
            if (k != "points" && k != "speed" && k != "next" && k != "comment")
                return fail(here + "/" + k, at + "unknown property " + k);
        Lane lane;
        if (!l.contains("points") || !l["points"].is_array())
            return fail(here, at + "points must be a list of [x, y, z]");
        const auto& points = l["points"];
        for (size_t k = 0; k < points.size(); ++k) {
            const auto& p = points[k];
            std::string point = here + "/points/" + std::to_string(k);
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
                return fail(point, at + "points must be a list of [x, y, z]; point " + std::to_string(k) + " is " +
                                       JsonSnippet(p));
            Vec3 v;
            for (int a = 0; a < 3; ++a) {
                double d = p[a].get<double>();
                // Checked as a double before it is narrowed to float, and negated so that NaN
                // fails too. Exactly 20000 still passes.
                if (!(std::fabs(d) <= kMaxCoordinate))
                    return fail(point + "/" + std::to_string(a),
                                at + "point " + std::to_string(k) + " lies outside the world (" + JsonSnippet(p[a]) +
                                    " m; a coordinate lies within " + std::to_string(int(kMaxCoordinate)) +
                                    " m of the origin)");
                v[a] = static_cast<float>(d);
            }
            lane.points.push_back(v);
        }
        if (l.contains("speed")) {
            const auto& v = l["speed"];
            if (!v.is_number() || !(v.get<double>() > 0) || !(v.get<double>() <= kMaxSpeedKmh))
                return fail(here + "/speed", at + "speed must be a positive number (km/h) of at most " +
                                                 std::to_string(int(kMaxSpeedKmh)) + ", not " + JsonSnippet(v));
            // 36 km/h becomes 10 m/s. A lane without "speed" keeps the default of its type.
            lane.speed = v.get<float>() / 3.6f;
        }
        if (l.contains("next")) {
            const auto& next = l["next"];
            if (!next.is_array()) return fail(here + "/next", at + "next must be a list of lane indices");
            for (size_t k = 0; k < next.size(); ++k) {
                const auto& n = next[k];
                // Tested against the size of the whole list, so a lane may name one that comes
                // later. Unsigned values are compared unsigned first, because the largest do not
                // fit a long long; 1.0 is refused as no integer.
                bool ok = n.is_number_integer() && !(n.is_number_unsigned() && n.get<uint64_t>() > uint64_t(count)) &&
                          n.get<long long>() >= 0 && n.get<long long>() < count;
                if (!ok)
                    return fail(here + "/next/" + std::to_string(k),
                                at + "next names lane " + JsonSnippet(n) + ", which does not exist");
                lane.next.push_back(static_cast<int>(n.get<long long>()));
            }
        }
        g->lanes.push_back(std::move(lane));
    }
    std::string why;
    if (!g->Build(&why)) {
        // Build knows nothing of the text, so its errors carry the label and the lane but no line
        // or column.
        if (error) *error = label + ": " + why;
        return nullptr;
    }
    return g;
}

// Uses only points, speed and next as input and resets what it derives, so it can run again after
// lanes change. After a false return the derived fields are only partly filled.
bool LaneGraph::Build(std::string* error) {
    auto fail = [&](size_t lane, const std::string& what) {
        if (error) *error = "lane " + std::to_string(lane) + ": " + what;
        return false;
    };
    const int n = static_cast<int>(lanes.size());
    totalLength = 0;
    for (int i = 0; i < n; ++i) {
        Lane& l = lanes[i];
        if (l.points.size() < 2) return fail(i, "needs at least two points");
        // One entry per point, beginning with 0: points at x = 0, 3 and 7 give 0, 3 and 7.
        l.distances.assign(1, 0.0f);
        for (size_t k = 1; k < l.points.size(); ++k) {
            // Lanes filled by hand never went through Parse, so the range is checked here too. The
            // loop starts at point 1, which is why point 0 is tested alongside.
            for (int a = 0; a < 3; ++a)
                if (!(std::fabs(l.points[k][a]) <= kMaxCoordinate && std::fabs(l.points[0][a]) <= kMaxCoordinate))
                    return fail(i, "point " + std::to_string(std::fabs(l.points[0][a]) <= kMaxCoordinate ? k : 0) +
                                       " lies outside the world");
            float d = Distance(l.points[k - 1], l.points[k]);
            if (!std::isfinite(d)) return fail(i, "has a point that is not a finite number");
            l.distances.push_back(l.distances.back() + d);
        }
        l.length = l.distances.back();
        if (!(l.length >= 0.5f)) return fail(i, "is shorter than half a metre");
        for (size_t k = 0; k < l.next.size(); ++k)
            if (l.next[k] < 0 || l.next[k] >= n)
                return fail(i, "next names lane " + std::to_string(l.next[k]) + ", which does not exist");
        Vec3 lo = l.points[0], hi = l.points[0];
        for (Vec3 p : l.points)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], p[a]);
                hi[a] = std::max(hi[a], p[a]);
            }
        // The sphere around the bounding box holds every point, though a smaller one may exist.
        l.boundsCentre = (lo + hi) * 0.5f;
        l.boundsRadius = Distance(lo, hi) * 0.5f;
        l.predecessors = 0;
        totalLength += l.length;
    }
    // Needs its own pass: the loop above zeroes each count as it reaches the lane, which would
    // wipe counts added by lower-numbered lanes.
    for (auto& l : lanes)
        for (int nx : l.next) ++lanes[nx].predecessors;
    for (int i = 0; i < n; ++i) {
        Lane& l = lanes[i];
        l.corners.assign(l.points.size(), 0.0f);
        for (size_t k = 1; k + 1 < l.points.size(); ++k) {
            Vec3 a = l.points[k] - l.points[k - 1], b = l.points[k + 1] - l.points[k];
            // Repeated points have no direction to compare, so their corner stays 0.
            if (a.SqrLength() > 1e-8f && b.SqrLength() > 1e-8f) l.corners[k] = AngleBetween(a, b);
        }
        l.joinLengths.clear();
        l.joinAngles.clear();
        for (size_t k = 0; k < l.next.size(); ++k) {
            // joinAngles and joinLengths run parallel to next, so each pass adds exactly one entry
            // to both, also when the lanes meet.
            l.joinAngles.push_back(AngleBetween(EndDirection(i), StartDirection(l.next[k])));
            float chord = Distance(l.points.back(), lanes[l.next[k]].points.front());
            if (chord < 0.01f) {
                l.joinLengths.push_back(0.0f);
                continue;
            }
            float len = 0;
            Vec3 prev = l.points.back();
            // The curve's length is the sum of 16 chords. It has to be the same curve that
            // JoinPoint walks, with tangents as long as the gap; a straight 8 m gap gives 8 m.
            for (int step = 1; step <= 16; ++step) {
                Vec3 p = Hermite(l.points.back(), EndDirection(i) * chord, lanes[l.next[k]].points.front(),
                                 StartDirection(l.next[k]) * chord, step / 16.0f);
                len += Distance(prev, p);
                prev = p;
            }
            l.joinLengths.push_back(len);
        }
    }

    // Node 2i is lane i's start, 2i + 1 its end. A lane's end and the starts of its next lanes
    // are one junction; so are lane ends near each other (connector lanes inside a junction).
    auto nodePoint = [&](int node) {
        return node % 2 ? lanes[node / 2].points.back() : lanes[node / 2].points.front();
    };
    UnionFind uf(2 * n);
    // Lane 3 with next lane 5 joins nodes 7 and 10.
    for (int i = 0; i < n; ++i)
        for (int nx : lanes[i].next) uf.Join(2 * i + 1, 2 * nx);
    // A short lane that leaves a choice of ways, or joins others, is a way through a junction:
    // its two ends are one junction.
    std::vector<bool> branches(n, false);
    for (int i = 0; i < n; ++i)
        if (lanes[i].next.size() >= 2)
            for (int nx : lanes[i].next) branches[nx] = true;
    for (int i = 0; i < n; ++i) {
        bool merges = false;
        for (int nx : lanes[i].next) merges = merges || lanes[nx].predecessors >= 2;
        // Such a lane gets the same junction at both ends, which later code takes as the sign of a
        // lane inside a junction: it is no entry and has no stop line.
        if (lanes[i].length <= kConnectorLength && (branches[i] || merges)) uf.Join(2 * i, 2 * i + 1);
    }
    // Sorted by x so that only neighbours are compared.
    std::vector<int> order(2 * n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        float xa = nodePoint(a).x, xb = nodePoint(b).x;
        // Equal x falls back to the node number, so the order is fully determined.
        return xa < xb || (xa == xb && a < b);
    });
    for (size_t a = 0; a < order.size(); ++a) {
        Vec3 pa = nodePoint(order[a]);
        for (size_t b = a + 1; b < order.size(); ++b) {
            Vec3 pb = nodePoint(order[b]);
            // Later nodes are at least as far away in x, so none of them can be within reach
            // either.
            if (pb.x - pa.x > kJunctionMerge) break;
            // Joins chain: ends at 0, 7 and 14 m become one junction although the outer two are 14
            // m apart.
            if (Distance(pa, pb) <= kJunctionMerge) uf.Join(order[a], order[b]);
        }
    }
    std::vector<int> junctionOfRoot(2 * n, -1);
    junctions.clear();
    std::vector<int> pointCount;
    for (int node = 0; node < 2 * n; ++node) {
        int r = uf.Find(node);
        if (junctionOfRoot[r] < 0) {
            junctionOfRoot[r] = static_cast<int>(junctions.size());
            junctions.emplace_back();
            pointCount.push_back(0);
        }
        int jn = junctionOfRoot[r];
        // The centre is the mean of all lane ends, so shared spots weigh more: three ends at x = 0
        // and one at x = 8 put it at 2.
        junctions[jn].centre += nodePoint(node);
        ++pointCount[jn];
        if (node % 2)
            lanes[node / 2].endJunction = jn;
        else
            lanes[node / 2].startJunction = jn;
    }
    for (size_t jn = 0; jn < junctions.size(); ++jn)
        junctions[jn].centre = junctions[jn].centre / float(pointCount[jn]);
    // A second pass, because the radius is measured from the finished centre.
    for (int node = 0; node < 2 * n; ++node) {
        Junction& jn = junctions[node % 2 ? lanes[node / 2].endJunction : lanes[node / 2].startJunction];
        jn.radius = std::max(jn.radius, Distance(jn.centre, nodePoint(node)));
    }
    for (auto& jn : junctions) jn.radius += kJunctionMargin;
    // Merging lanes, or three or more ways in, need turns; a bend or a fork does not.
    for (int i = 0; i < n; ++i) {
        const Lane& l = lanes[i];
        if (l.startJunction != l.endJunction) junctions[l.endJunction].entries.push_back(i);
        if (l.predecessors >= 2) junctions[l.startJunction].conflict = true;
    }
    for (auto& jn : junctions)
        if (jn.entries.size() >= 3) jn.conflict = true;

    for (int i = 0; i < n; ++i) {
        Lane& l = lanes[i];
        l.stopDistance = l.length;
        l.exitDistance = 0;
        const Junction& end = junctions[l.endJunction];
        if (end.conflict && l.startJunction != l.endJunction) {
            // Back from the end to where the lane first enters the junction.
            float s = l.length;
            // On a straight 50 m lane ending at the centre of a junction of radius 3.5 m, this
            // stops at 46.5. A lane wholly within the radius gets 0.
            for (int k = StepsOver(0, l.length, 0.25f) + 1;
                 k-- > 0 && s > 0 && Distance(PointAt(i, s), end.centre) < end.radius;)
                s -= 0.25f;
            l.stopDistance = std::max(0.0f, s);
        }
        const Junction& start = junctions[l.startJunction];
        if (start.conflict) {
            float s = 0;
            for (int k = StepsOver(0, l.length, 0.25f) + 1;
                 k-- > 0 && s < l.length && Distance(PointAt(i, s), start.centre) < start.radius;)
                s += 0.25f;
            // The last step may overshoot the lane's end.
            l.exitDistance = std::min(s, l.length);
        }
    }
    return true;
}

Vec3 LaneGraph::PointAt(int lane, float distance, Vec3* direction) const {
    const Lane& l = lanes[lane];
    float s = Clamp(distance, 0.0f, l.length);
    // The segment holding s: the last point at or before it.
    auto it = std::upper_bound(l.distances.begin(), l.distances.end(), s);
    // With distances 0, 3 and 7, s = 3 picks the second segment at its start, while s = 7 runs
    // past the last point and is brought back to the second segment at its end.
    size_t k = static_cast<size_t>(std::max<ptrdiff_t>(1, it - l.distances.begin())) - 1;
    if (k >= l.points.size() - 1) k = l.points.size() - 2;
    float seg = l.distances[k + 1] - l.distances[k];
    float t = seg > 0 ? (s - l.distances[k]) / seg : 0.0f;
    Vec3 a = l.points[k], b = l.points[k + 1];
    // A repeated point makes a segment of no length, which has no direction of its own.
    if (direction) *direction = seg > 0 ? (b - a) / seg : StartDirection(lane);
    return a + (b - a) * t;
}

// nextIndex is a position in the lane's next list, not a lane number.
Vec3 LaneGraph::JoinPoint(int lane, int nextIndex, float distance, Vec3* direction) const {
    const Lane& l = lanes[lane];
    int nx = l.next[nextIndex];
    float len = l.joinLengths[nextIndex];
    Vec3 p0 = l.points.back(), p1 = lanes[nx].points.front();
    if (len <= 0) {
        if (direction) *direction = StartDirection(nx);
        return p1;
    }
    float chord = Distance(p0, p1);
    Vec3 m0 = EndDirection(lane) * chord, m1 = StartDirection(nx) * chord;
    // The curve is not walked at an even pace in t, so the distance along it is approximate
    // between the ends.
    float t = Clamp(distance / len, 0.0f, 1.0f);
    if (direction) {
        // The direction comes from two points close by on either side; at the ends of the curve
        // one of them is the end itself.
        Vec3 a = Hermite(p0, m0, p1, m1, std::max(0.0f, t - 0.01f)),
             b = Hermite(p0, m0, p1, m1, std::min(1.0f, t + 0.01f));
        *direction = (b - a).Normalized();
    }
    return Hermite(p0, m0, p1, m1, t);
}

std::vector<Vec3> LaneGraph::MovementPath(int entry, int next) const {
    std::vector<Vec3> out;
    auto along = [&](int lane, float from, float to) {
        float s = from;
        // From 46.5 to 50 this gives 46.5, 47.5, 48.5 and 49.5, and the line below adds 50. An
        // empty range gives only its end.
        for (int k = StepsOver(from, to, 1.0f) + 1; k-- > 0 && s < to; s += 1.0f) out.push_back(PointAt(lane, s));
        out.push_back(PointAt(lane, to));
    };
    auto join = [&](int lane, int nextLane) {
        const Lane& l = lanes[lane];
        int k = static_cast<int>(std::find(l.next.begin(), l.next.end(), nextLane) - l.next.begin());
        if (k >= static_cast<int>(l.next.size())) return;
        float s = 0;
        // The join's end is left out, since the next lane's first point follows.
        for (int m = StepsOver(0, l.joinLengths[k], 1.0f) + 1; m-- > 0 && s < l.joinLengths[k]; s += 1.0f)
            out.push_back(JoinPoint(lane, k, s));
    };
    const Lane& in = lanes[entry];
    int jn = in.endJunction;
    along(entry, in.stopDistance, in.length);
    join(entry, next);
    int lane = next;
    // Through the lanes inside the junction to the one that leaves it.
    for (int hops = 0; hops < 4 && lanes[lane].startJunction == jn && lanes[lane].endJunction == jn; ++hops) {
        along(lane, 0, lanes[lane].length);
        if (lanes[lane].next.empty()) return out;
        join(lane, lanes[lane].next[0]);
        lane = lanes[lane].next[0];
    }
    // An exit distance of 0 adds just the lane's first point.
    along(lane, 0, lanes[lane].exitDistance);
    return out;
}

Vec3 LaneGraph::StartDirection(int lane) const {
    const Lane& l = lanes[lane];
    // Skips points that coincide with the first; Forward is the fallback when all of them do.
    for (size_t k = 1; k < l.points.size(); ++k)
        if (Distance(l.points[k], l.points[0]) > 1e-4f) return (l.points[k] - l.points[0]).Normalized();
    return Vec3::Forward();
}

Vec3 LaneGraph::EndDirection(int lane) const {
    const Lane& l = lanes[lane];
    Vec3 last = l.points.back();
    // The decrement in the condition lets the unsigned index reach 0 without wrapping.
    for (size_t k = l.points.size() - 1; k-- > 0;)
        if (Distance(l.points[k], last) > 1e-4f) return (last - l.points[k]).Normalized();
    return Vec3::Forward();
}

}  // namespace eng
