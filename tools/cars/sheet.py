#!/usr/bin/env python3
"""Contact sheet of every car's preview: `sheet.py out.png [yaw]`."""
import sys

import preview
from cars import CARS

yaw = float(sys.argv[2]) if len(sys.argv) > 2 else 35
tiles = [preview.render(preview.car_scene(c["id"]), 320, 200, yaw, dist=10.5) for c in CARS]
cols = 3
rows = (len(tiles) + cols - 1) // cols
img = []
for r in range(rows):
    for y in range(200):
        line = []
        for c in range(cols):
            i = r * cols + c
            line += tiles[i][y] if i < len(tiles) else [(0, 0, 0)] * 320
        img.append(line)
preview.save(sys.argv[1], img)
