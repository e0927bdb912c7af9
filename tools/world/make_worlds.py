#!/usr/bin/env python3
"""Writes the free-roam worlds: data/Scenes/Freeroam.json, Canyon.json, Coast.json and the
resources they use (data/Resources/World/**, Misc/OffroadParent, Misc/MainBuildingAtlasDay and
...Night, CashParents/0..4, Events/EventStarters/0/<kind>/<i>).

Deterministic, standard library only. Run `python3 tools/world/make_worlds.py` after changing the
generator or a plug-in (tools/world/content_*.py, tools/freeroam_ui/*.py); never edit the output.
"""
import importlib.util
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "cars"))
from lib import files, paths  # noqa: E402

import ui_compose  # noqa: E402
import city  # noqa: E402
import textures  # noqa: E402
import maps  # noqa: E402
import challenges  # noqa: E402
from scene import node  # noqa: E402

SCENES = paths.SCENES
MC = "@/MenuController"

# The challenge slots the start-up fills: kind and count.
EVENT_SLOTS = [("TimeTrial", 7), ("Parkour", 5), ("SpeedCamera", 10), ("DriftExtreme", 4)]


def write_scene(name, objects):
    files.write_json(os.path.join(SCENES, name + ".json"), {"objects": objects})


def content_plugins():
    found = []
    for name in sorted(os.listdir(HERE)):
        if name.startswith("content_") and name.endswith(".py"):
            location = importlib.util.spec_from_file_location(name[:-3], os.path.join(HERE, name))
            module = importlib.util.module_from_spec(location)
            location.loader.exec_module(module)
            if not hasattr(module, "place"):
                raise SystemExit("tools/world/%s has no place(world)" % name)
            found.append((name[len("content_"):-3], module))
    return found


def plugin_objects(world):
    """Every content plug-in's objects, each under a parent named after the plug-in."""
    parents = []
    for name, module in content_plugins():
        objs = module.place(world) or []
        parent_name = "Content" + "".join(p.capitalize() for p in name.split("_"))
        parents.append(node(parent_name, children=objs))
    return parents


def ui_root(world, scene_name):
    fields, children, gameplay, objects = ui_compose.compose(scene_name, world)
    ui_compose.attach_gameplay(children, gameplay)
    root = node("UIRoot", comps=[{"type": "UIRoot", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
                children=children)
    return fields, root, objects


def gameplay_objects(world, scene_name, gpm_fields, mc_fields_extra, world_objects, sky):
    """The scene around a world: light, sky, start, controllers, UI; the world's own objects."""
    fields, ui, ui_objects = ui_root(world, scene_name)
    mc_fields = {"type": "MenuController", "eventLevel": 0}
    mc_fields.update(fields["MenuController"])
    mc_fields.update(mc_fields_extra)
    screens = [dict({"type": c}, **fields[c]) for c in ui_compose.COMPONENTS if c != "MenuController"]
    sx, sy, sz = world.spawn
    gpm = {"type": "GamePlayManager", "menuController": MC, "carStartPositionMain": "@/CarStartPositionMain",
           "eventsParent": "@/EventsParent", "directionalLight": "@/Sun", "directinalLightLensFlare": "@/Sun",
           "sky": "@/Sky", "mainBuildingMaterial": "World/MainBuilding"}
    gpm.update(gpm_fields)
    objects = [
        node("LanguageManager", comps=[{"type": "LanguageManager", "initLanguage": 1}]),
        node("Sun", rot=[50, -30, 0], comps=[
            {"type": "Light", "color": sky.get("sunColor", [1, 0.96, 0.9, 1]), "intensity": 1.1, "shadows": 2},
            {"type": "LensFlare", "brightness": 0.5, "color": [1, 0.95, 0.85, 1]}]),
        node("Sky", comps=[{"type": "Sky", "hour": sky.get("hour", 12), "sun": "@/Sun",
                            "sunriseHour": sky.get("sunrise", 6.5), "sunsetHour": sky.get("sunset", 19.5)}]),
        node("CarStartPositionMain", pos=[sx, sy, sz], rot=[0, world.spawn_heading, 0]),
        node("EventsParent"),
    ] + world_objects + [
        # Creation order: the set-up runs before the controller's creation reads what it made.
        node("GamePlayManager", comps=[gpm]),
        node("MenuController", comps=[mc_fields] + screens),
        ui,
    ] + ui_objects
    return objects


def main():
    random.seed(14)
    textures.write_all()
    world = maps.freeroam_layout()
    city_objects, gpm_fields = city.build_freeroam(world)
    objects = gameplay_objects(world, "Freeroam", gpm_fields, {}, city_objects + plugin_objects(world),
                               {"hour": 12})
    write_scene("Freeroam", objects)
    city.write_freeroam_resources(world)
    for scene_name, builder in (("Canyon", maps.build_canyon), ("Coast", maps.build_coast)):
        w, objs, gpm_fields, sky = builder()
        gpm_fields.update(challenges.map_paths(w))
        challenges.write_map_events(w)
        write_scene(scene_name, gameplay_objects(w, scene_name, gpm_fields, {}, objs + plugin_objects(w), sky))
        city.cash_layouts(w, "World/%s/CashParents/" % scene_name, 12)
    city.write_meshes()
    print("worlds written")


if __name__ == "__main__":
    main()
