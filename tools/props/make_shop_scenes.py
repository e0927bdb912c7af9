#!/usr/bin/env python3
"""Writes the scenes the road's shops lead to, "CarShop" and "TuningShop": each is the garage
opened on one screen (the showroom, the upgrades), reached through the loader.
    python3 tools/props/make_shop_scenes.py"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import files, paths  # noqa: E402

for scene, operation in (("CarShop", "OpenCars"), ("TuningShop", "OpenUpgrade")):
    data = {"objects": [{"name": "ShopEntrance", "components": [{"type": "ShopEntrance", "garageOperation": operation}]}]}
    files.write_json(os.path.join(paths.SCENES, scene + ".json"), data)
