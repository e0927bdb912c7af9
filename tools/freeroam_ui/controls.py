"""The three steering sets and the buttons that choose one. A first version, so that the drive
starts with the saved steering set: the controls owner gives it its pedals, arrows, wheel and
tilt."""
from _ui import group, obj, sprite, widget, WHITE


def _set(name, active):
    return group(name, [], active=active)


def build(ctx):
    chooser = obj("ControllerChooser", [widget("Widget", size=(600, 90), raycast=False)], [
        sprite("ArrowsActivateButton", pos=(-200, 0), size=(180, 70), color=WHITE, extra=[{"type": "Button"}], raycast=True),
        sprite("SteeringActivateButton", pos=(0, 0), size=(180, 70), color=WHITE, extra=[{"type": "Button"}], raycast=True),
        sprite("TiltActivateButton", pos=(200, 0), size=(180, 70), color=WHITE, extra=[{"type": "Button"}], raycast=True),
    ], active=False)
    controls = group("Controls", [_set("ArrowsController", True), _set("SteeringController", False),
                                  _set("TiltController", False),
                                  obj("NosPivot", [widget("Widget", pos=(0, 0), size=(10, 10), raycast=False)]),
                                  chooser])
    c = "@/UIRoot/GamePlay/Controls"
    return {
        "fields": {
            "arrowsControllerParent": c + "/ArrowsController",
            "steeringControllerParent": c + "/SteeringController",
            "tiltControllerParent": c + "/TiltController",
            "nosPivot": c + "/NosPivot",
            "arrowsActivateButton": c + "/ControllerChooser/ArrowsActivateButton",
            "steeringactivateButton": c + "/ControllerChooser/SteeringActivateButton",
            "tiltActivateButton": c + "/ControllerChooser/TiltActivateButton",
        },
        "children": [],
        "objects": [],
        # Placed inside the driving HUD rather than at the top of the UI tree.
        "gameplay": [controls],
    }
