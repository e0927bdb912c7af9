"""Lane graphs for the traffic, built from a road network. Standard library only, deterministic.

    import road_lanes as lanes
    graph = lanes.lane_graph(world.roads_in("city"), height=world.ground_height)
    lanes.write_lane_graph("Lanes/Freeroam", graph)     # data/Resources/Lanes/Freeroam.lanes.json
    manager = lanes.traffic_manager("Lanes/Freeroam", "@/TrafficCars")  # the TrafficManager component

A road is anything with `points` (a polyline of (x, z)), `width` (the whole road), `speed` (km/h)
and `lanes` (per direction), such as tools/world/layout.Road. Roads that cross, or whose end
touches another road, meet at a junction; traffic keeps to the right. Every junction gets short
curved connector lanes from each way in to each way out (straight on from every lane, right turns
from the outermost lane, left turns from the innermost); a road end that meets nothing gets a
U-turn, so no lane leads nowhere. The file is {"lanes": [{"points", "speed", "next"}]}, the
form engine/traffic/LaneGraph reads.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import files, paths  # noqa: E402

RESOURCES = paths.RESOURCES

# The traffic car templates that make_traffic.py writes.
CAR_TEMPLATES = ["Traffic/Car%d" % i for i in range(16)]

SNAP = 1.5          # m: crossings closer than this are one junction
SAMPLE = 10.0       # m: lane points at most this far apart, so that they follow the ground
CURVE_POINTS = 8    # segments of a connector curve


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def _add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def _mul(a, s):
    return (a[0] * s, a[1] * s)


def _norm(a):
    d = math.hypot(a[0], a[1])
    return (a[0] / d, a[1] / d) if d > 1e-9 else (0.0, 1.0)


def _right(d):
    # x east, z north: the right of heading north is east.
    return (d[1], -d[0])


def _cross(a, b):
    return a[0] * b[1] - a[1] * b[0]


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1]


def _segment_hits(p, q, a, b):
    """Parameters (t on pq, u on ab) where two segments meet, touching ends included."""
    r, s = _sub(q, p), _sub(b, a)
    den = _cross(r, s)
    hits = []
    lp, la = math.hypot(*r), math.hypot(*s)
    if abs(den) > 1e-9:
        t = _cross(_sub(a, p), s) / den
        u = _cross(_sub(a, p), r) / den
        et, eu = SNAP / max(lp, 1e-9), SNAP / max(la, 1e-9)
        if -et <= t <= 1 + et and -eu <= u <= 1 + eu:
            hits.append((min(1.0, max(0.0, t)), min(1.0, max(0.0, u))))
    # An end lying on the other segment (parallel roads joined end to end).
    for end, te in ((p, 0.0), (q, 1.0)):
        u = _dot(_sub(end, a), s) / max(la * la, 1e-9)
        if 0 <= u <= 1 and math.dist(end, _add(a, _mul(s, u))) <= SNAP:
            hits.append((te, u))
    return hits


def _polyline_cut(points, d0, d1):
    """The part of a polyline between distances d0 and d1 along it."""
    out = []
    walked = 0.0
    for a, b in zip(points, points[1:]):
        seg = math.dist(a, b)
        if seg <= 0:
            continue
        lo, hi = max(d0, walked), min(d1, walked + seg)
        if lo <= hi:
            pa = _add(a, _mul(_sub(b, a), (lo - walked) / seg))
            pb = _add(a, _mul(_sub(b, a), (hi - walked) / seg))
            if not out or math.dist(out[-1], pa) > 1e-6:
                out.append(pa)
            out.append(pb)
        walked += seg
    return out


def _offset(points, off):
    """The polyline moved `off` metres to its right, corners mitred."""
    n = len(points)
    out = []
    for i in range(n):
        if i == 0:
            d = _norm(_sub(points[1], points[0]))
            out.append(_add(points[0], _mul(_right(d), off)))
        elif i == n - 1:
            d = _norm(_sub(points[-1], points[-2]))
            out.append(_add(points[-1], _mul(_right(d), off)))
        else:
            d0 = _norm(_sub(points[i], points[i - 1]))
            d1 = _norm(_sub(points[i + 1], points[i]))
            m = _norm(_add(_right(d0), _right(d1)))
            cos_half = max(0.3, _dot(m, _right(d0)))
            out.append(_add(points[i], _mul(m, off / cos_half)))
    return out


def _densify(points):
    out = [points[0]]
    for a, b in zip(points, points[1:]):
        n = max(1, int(math.ceil(math.dist(a, b) / SAMPLE)))
        for k in range(1, n + 1):
            out.append(_add(a, _mul(_sub(b, a), k / n)))
    return out


def _hermite(p0, m0, p1, m1, t):
    t2, t3 = t * t, t * t * t
    return (p0[0] * (2 * t3 - 3 * t2 + 1) + m0[0] * (t3 - 2 * t2 + t) + p1[0] * (-2 * t3 + 3 * t2) + m1[0] * (t3 - t2),
            p0[1] * (2 * t3 - 3 * t2 + 1) + m0[1] * (t3 - 2 * t2 + t) + p1[1] * (-2 * t3 + 3 * t2) + m1[1] * (t3 - t2))


def lane_graph(roads, height=None):
    """The lane graph of the roads as a dict ready for write_lane_graph."""
    height = height or (lambda x, z: 0.0)
    roads = [r for r in roads if len(r.points) >= 2]

    # Junction points: where roads cross or touch, snapped together.
    nodes = []  # (x, z)

    def node_at(p):
        for i, q in enumerate(nodes):
            if math.dist(p, q) <= SNAP * 2:
                return i
        nodes.append(p)
        return len(nodes) - 1

    cuts = [[] for _ in roads]  # per road: (distance along it, node)
    starts = []
    for r in roads:
        acc, s = [0.0], 0.0
        for a, b in zip(r.points, r.points[1:]):
            s += math.dist(a, b)
            acc.append(s)
        starts.append(acc)
    for i, ri in enumerate(roads):
        for j in range(i + 1, len(roads)):
            rj = roads[j]
            for si, (p, q) in enumerate(zip(ri.points, ri.points[1:])):
                for sj, (a, b) in enumerate(zip(rj.points, rj.points[1:])):
                    for t, u in _segment_hits(p, q, a, b):
                        di = starts[i][si] + t * math.dist(p, q)
                        dj = starts[j][sj] + u * math.dist(a, b)
                        pt = _add(p, _mul(_sub(q, p), t))
                        k = node_at(pt)
                        cuts[i].append((di, k))
                        cuts[j].append((dj, k))

    # Road pieces between junctions (and the road's free ends).
    edges = []  # (road, polyline, node at start, node at end)
    for i, r in enumerate(roads):
        total = starts[i][-1]
        cs = sorted(set((round(d, 3), k) for d, k in cuts[i]))
        merged = []
        for d, k in cs:
            if merged and (merged[-1][1] == k or d - merged[-1][0] < SNAP):
                continue
            merged.append((d, k))
        if not merged or merged[0][0] > SNAP:
            merged.insert(0, (0.0, node_at(r.points[0])))
        if merged[-1][0] < total - SNAP:
            merged.append((total, node_at(r.points[-1])))
        for (d0, k0), (d1, k1) in zip(merged, merged[1:]):
            if k0 != k1 and d1 - d0 > SNAP:
                edges.append((r, _polyline_cut(r.points, d0, d1), k0, k1))

    # How far back from each junction its ways stop: clear of the widest road crossing there.
    arms = {}  # node -> [(edge, leaving direction)]
    for e, (r, pl, k0, k1) in enumerate(edges):
        arms.setdefault(k0, []).append((e, _norm(_sub(pl[1], pl[0]))))
        arms.setdefault(k1, []).append((e, _norm(_sub(pl[-2], pl[-1]))))
    setback = {}
    for k, a in arms.items():
        widest = max(edges[e][0].width for e, _ in a)
        if len(a) >= 3:
            setback[k] = widest / 2 + 2.0
        elif len(a) == 2:
            turn = math.degrees(math.acos(max(-1.0, min(1.0, -_dot(a[0][1], a[1][1])))))
            setback[k] = 1.0 + widest / 2 * min(1.0, turn / 60.0)
        else:
            setback[k] = 0.5

    lanes = []  # {"pts": [(x, z)], "speed", "next"}
    # Per edge and direction: lane indices, innermost first, and the nodes it runs from and to.
    ways = []  # (lane indices, from node, to node, edge)
    for e, (r, pl, k0, k1) in enumerate(edges):
        length = sum(math.dist(a, b) for a, b in zip(pl, pl[1:]))
        b0, b1 = setback[k0], setback[k1]
        if b0 + b1 > length - 4:
            scale = max(0.0, length - 4) / max(b0 + b1, 1e-9)
            b0, b1 = b0 * scale, b1 * scale
        n = max(1, int(r.lanes))
        for forward in (True, False):
            base = pl if forward else list(reversed(pl))
            cut = _polyline_cut(base, b0 if forward else b1, length - (b1 if forward else b0))
            if len(cut) < 2:
                continue
            ids = []
            for lane in range(n):
                off = r.width / 2 * (lane + 0.5) / n
                ids.append(len(lanes))
                lanes.append({"pts": _densify(_offset(cut, off)), "speed": r.speed, "next": []})
            ways.append((ids, k0 if forward else k1, k1 if forward else k0, e))

    # Connectors through each junction.
    def connect(a, b):
        p0, p1 = lanes[a]["pts"][-1], lanes[b]["pts"][0]
        d0 = _norm(_sub(lanes[a]["pts"][-1], lanes[a]["pts"][-2]))
        d1 = _norm(_sub(lanes[b]["pts"][1], lanes[b]["pts"][0]))
        chord = math.dist(p0, p1)
        pts = [_hermite(p0, _mul(d0, chord), p1, _mul(d1, chord), s / CURVE_POINTS) for s in range(CURVE_POINTS + 1)]
        lanes[a]["next"].append(len(lanes))
        lanes.append({"pts": pts, "speed": min(lanes[a]["speed"], lanes[b]["speed"]), "next": [b]})

    for ins_ids, _, at, e_in in ways:
        outs = [w for w in ways if w[1] == at and w[3] != e_in]
        d_in = _norm(_sub(lanes[ins_ids[0]]["pts"][-1], lanes[ins_ids[0]]["pts"][-2]))
        if not outs:
            # A road's free end: turn round onto the way back.
            outs = [w for w in ways if w[1] == at and w[3] == e_in]
        for out_ids, _, _, e_out in outs:
            d_out = _norm(_sub(lanes[out_ids[0]]["pts"][1], lanes[out_ids[0]]["pts"][0]))
            side = _cross(d_in, d_out)  # below zero: a right turn
            straight = _dot(d_in, d_out) > 0.7 or e_out == e_in
            for k, a in enumerate(ins_ids):
                if straight:
                    connect(a, out_ids[min(k, len(out_ids) - 1)])
                elif side < 0 and k == len(ins_ids) - 1:
                    connect(a, out_ids[-1])
                elif side > 0 and k == 0:
                    connect(a, out_ids[0])

    return {"lanes": [{"points": [[round(x, 3), round(height(x, z), 3), round(z, 3)] for x, z in l["pts"]],
                       "speed": l["speed"], "next": l["next"]} for l in lanes]}


def write_lane_graph(rel_path, graph):
    """Writes data/Resources/<rel_path>.lanes.json."""
    files.write_json(os.path.join(RESOURCES, rel_path + ".lanes.json"), graph, compact=True)


def traffic_manager(lanes_path, cars_parent, max_cars=28, spawn_radius=160, despawn_radius=220):
    """The TrafficManager component for a scene object, in scene-JSON form."""
    return {"type": "TrafficManager", "lanes": lanes_path, "carsParent": cars_parent, "carTemplates": CAR_TEMPLATES,
            "maxCars": max_cars, "spawnRadius": spawn_radius, "despawnRadius": despawn_radius}
