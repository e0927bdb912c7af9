"""Composes the free-roam UI and the scene fields of the components on /MenuController (the
controller and its screens) from the plug-in modules tools/freeroam_ui/<concern>.py (every module
whose name does not start with "_"), in name order.

Each module has build(ctx) returning a dict:
  "fields":   {component type: {field: value}}   ("@/UIRoot/..." references, numbers, resource paths)
  "children": [widget objects placed under /UIRoot]
  "objects":  [extra root objects of the scene]
  "gameplay": [widget objects placed under /UIRoot/GamePlay, the driving HUD]   (optional)
The components sit on /MenuController in the order of COMPONENTS. Two modules setting the same field, or two objects of one name under the same parent, stop the
generator with a message naming both modules.
"""
import importlib.util
import os
import sys

# The controller first: its Awake links the screens after it.
COMPONENTS = ["MenuController", "ChallengeFlow", "CheckpointCourses", "PointsCourses", "SpeedCameras", "DrivePause",
              "Scoring", "Pickups", "DriveCameras", "FreeroamMarket"]

UI_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "freeroam_ui"))


class Context:
    def __init__(self, scene, world=None):
        self.scene = scene                  # "Freeroam", "Canyon", "Coast"
        self.resolution = (1280, 720)       # the UI's reference resolution
        self.world = world                  # the world layout (tools/world/README.md), or None
        self.controller = "@/MenuController"

    def __getitem__(self, key):  # ctx["scene"] works as well as ctx.scene
        return getattr(self, key)


def modules():
    if UI_DIR not in sys.path:
        sys.path.insert(0, UI_DIR)
    found = []
    for name in sorted(os.listdir(UI_DIR)):
        if not name.endswith(".py") or name.startswith("_"):
            continue
        path = os.path.join(UI_DIR, name)
        location = importlib.util.spec_from_file_location("freeroam_ui_" + name[:-3], path)
        module = importlib.util.module_from_spec(location)
        location.loader.exec_module(module)
        if not hasattr(module, "build"):
            raise SystemExit("tools/freeroam_ui/%s has no build(ctx)" % name)
        found.append((name[:-3], module))
    return found


def _add_unique(into, items, where, owner, owners):
    for item in items:
        key = (where, item["name"])
        if key in owners:
            raise SystemExit("freeroam UI: %s and %s both place \"%s\" under %s" % (owners[key], owner, item["name"], where))
        owners[key] = owner
        into.append(item)


def compose(scene, world=None):
    """Returns (fields by component type, ui_children, gameplay_children, objects)."""
    ctx = Context(scene, world)
    fields, field_owner, owners = {c: {} for c in COMPONENTS}, {}, {}
    children, gameplay, objects = [], [], []
    for name, module in modules():
        part = module.build(ctx) or {}
        for component, values in (part.get("fields") or {}).items():
            if component not in fields:
                raise SystemExit("freeroam UI: %s sets fields of %s, which is not on /MenuController" % (name, component))
            for k, v in values.items():
                key = component + "." + k
                if key in field_owner:
                    raise SystemExit("freeroam UI: %s and %s both set %s" % (field_owner[key], name, key))
                fields[component][k] = v
                field_owner[key] = name
        _add_unique(children, part.get("children") or [], "/UIRoot", name, owners)
        _add_unique(gameplay, part.get("gameplay") or [], "/UIRoot/GamePlay", name, owners)
        _add_unique(objects, part.get("objects") or [], "/", name, owners)
    return fields, children, gameplay, objects


def attach_gameplay(children, gameplay):
    """Puts the "gameplay" widgets into the GamePlay group that hud.py makes."""
    if not gameplay:
        return
    for c in children:
        if c["name"] == "GamePlay":
            c.setdefault("children", []).extend(gameplay)
            return
    raise SystemExit("freeroam UI: modules place widgets under /UIRoot/GamePlay but no module makes it")
