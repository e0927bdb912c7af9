#!/usr/bin/env python3
"""Contact sheet of every rim on the "040" tyre, seen from outside: `rimsheet.py out.png`."""
import sys

import preview
from wheels import RIMS

ident = [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]
tiles = []
for rim_id, _, _, _ in RIMS:
    out = []
    preview.collect_template(preview.load("Wheels/Rims/" + rim_id), ident, out)
    preview.collect_template(preview.load("Wheels/Tires/Standard/040_Tire"), ident, out)
    tiles.append(preview.render(out, 200, 200, -90, pitch=0, dist=2.4, target=(0, 0, 0)))
img = []
for r in range(3):
    for y in range(200):
        img.append(sum((tiles[r * 3 + c][y] for c in range(3)), []))
preview.save(sys.argv[1], img)
