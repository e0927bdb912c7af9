"""The traffic's lane graph of the city grid: one lane per direction and street segment, on the
right-hand side, each lane's `next` the lanes leaving the junction at its end (no U-turns where
there is another way)."""
import math

import content as cw

LANE_OFFSET = 3.6   # lane centre from the street's centre line
JUNCTION_CLEAR = 10.0  # lanes stop and start this far from the crossing's centre


def city_lanes(nodes, speed=45):
    """`nodes`: the street lines' coordinates, the same both ways; every crossing is a junction."""
    points = [(x, z) for x in nodes for z in nodes]
    step = {}
    for (x, z) in points:
        nbrs = []
        i, j = nodes.index(x), nodes.index(z)
        for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            a, b = i + di, j + dj
            if 0 <= a < len(nodes) and 0 <= b < len(nodes):
                nbrs.append((nodes[a], nodes[b]))
        step[(x, z)] = nbrs
    lanes, lane_of = [], {}
    for a in points:
        for b in step[a]:
            dx, dz = b[0] - a[0], b[1] - a[1]
            length = math.hypot(dx, dz)
            ux, uz = dx / length, dz / length
            rx, rz = uz, -ux  # right of the direction of travel
            s = (a[0] + ux * JUNCTION_CLEAR + rx * LANE_OFFSET, a[1] + uz * JUNCTION_CLEAR + rz * LANE_OFFSET)
            e = (b[0] - ux * JUNCTION_CLEAR + rx * LANE_OFFSET, b[1] - uz * JUNCTION_CLEAR + rz * LANE_OFFSET)
            lane_of[(a, b)] = len(lanes)
            lanes.append({"points": [[round(s[0], 2), 0.0, round(s[1], 2)], [round(e[0], 2), 0.0, round(e[1], 2)]],
                          "speed": speed, "next": [], "_ends": (a, b)})
    for lane in lanes:
        a, b = lane.pop("_ends")
        ways = [lane_of[(b, c)] for c in step[b] if c != a]
        lane["next"] = ways or [lane_of[(b, a)]]
    return {"lanes": lanes}


def write(rel_path, graph):
    cw.write_json(rel_path + ".lanes.json", graph)
