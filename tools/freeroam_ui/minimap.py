"""The HUD's minimap: a square on the left under the top bar showing the world from a camera over
the car (game/freeroam/Minimap), the car's arrow in its middle, and a button that switches between
north up and heading up (saved)."""
from _ui import DARK, WHITE, call, label, obj, sprite, widget

M = "@/Minimap"
P = "@/UIRoot/GamePlay/Minimap"
SIZE = 190


def build(ctx):
    frame = obj("Minimap", [widget("Widget", pos=(22 + SIZE / 2, -(330 + SIZE / 2)), size=(SIZE, SIZE),
                                   anchor=(0, 1), raycast=False)], [
        # The whole map opens from a click on the minimap.
        obj("Frame", [widget("Sprite", size=(SIZE + 8, SIZE + 8), color=DARK),
                      {"type": "Button", "defaultColor": DARK, "hoverColor": DARK, "pressedColor": DARK,
                       "onClick": [call("@/MapScreen", "MapScreen.OpenMap")]}]),
        obj("MapView", [widget("TextureView", size=(SIZE, SIZE), raycastTarget=False)]),
        sprite("PlayerArrow", size=(26, 26), color=[1.0, 0.55, 0.1, 1], texture="UI/IconArrowRight",
               extra=[]),
        obj("ModeButton", [widget("Sprite", pos=(SIZE / 2 - 18, SIZE / 2 - 18), size=(34, 34), color=DARK),
                           {"type": "Button", "defaultColor": DARK, "hoverColor": DARK, "pressedColor": DARK,
                            "onClick": [call(M, "Minimap.ToggleHeadingUp")]}],
            [label("NorthLabel", "N", size=(34, 34), font=24, color=WHITE, translate=False)]),
    ])
    camera = obj("Minimap", [{"type": "Camera", "orthographic": True, "depth": -5, "clearFlags": 1,
                              "backgroundColor": [0.2, 0.24, 0.2, 1]},
                             {"type": "Minimap", "mapView": P + "/MapView", "playerArrow": P + "/PlayerArrow",
                              "modeLabel": P + "/ModeButton/NorthLabel"}])
    return {"fields": {}, "children": [], "objects": [camera], "gameplay": [frame]}
