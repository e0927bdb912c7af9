#!/usr/bin/env python3
"""Writes the scenes the road's shops lead to, "CarShop" and "TuningShop": each is the garage
opened on one screen (the showroom, the upgrades), reached through the loader.
    python3 tools/props/make_shop_scenes.py"""
import json
import os

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Scenes")

for scene, operation in (("CarShop", "OpenCars"), ("TuningShop", "OpenUpgrade")):
    data = {"objects": [{"name": "ShopEntrance", "components": [{"type": "ShopEntrance", "garageOperation": operation}]}]}
    with open(os.path.join(SCENES, scene + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
