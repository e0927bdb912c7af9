#!/usr/bin/env python3
"""Writes the car-condition effect templates into data/Resources/Misc: the engine smoke a crashed
car trails until it is repaired. Run `python3 tools/controls/make_effects.py`."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import files, paths  # noqa: E402

OUT = os.path.join(paths.RESOURCES, "Misc")


def engine_crashed_smoke():
    # Dark smoke from under the bonnet, rising and spreading.
    smoke = {"type": "ParticleSystem", "playOnAwake": True, "looping": True, "emissionEnabled": True,
             "rateOverTime": 18.0, "startLifetime": 2.4, "startSpeed": 1.4, "startSize": 0.5, "endSizeMultiplier": 5.0,
             "startColor": [0.18, 0.18, 0.2, 0.65], "endColor": [0.35, 0.35, 0.38, 0.0], "direction": [0, 1, 0.2],
             "spread": 25.0, "gravity": -0.05, "worldSpace": True, "maxParticles": 90, "material": "Misc/TyreSmoke"}
    return {"name": "EngineCrashedSmoke", "children": [{"name": "Smoke", "position": [0, 0.9, 1.4], "components": [smoke]}]}


def main():
    files.write_json(os.path.join(OUT, "EngineCrashedSmoke.json"), engine_crashed_smoke())
    print("Misc/EngineCrashedSmoke")


if __name__ == "__main__":
    main()
