"""The full-map screen (game/freeroam/MapScreen): the whole world drawn by a camera high over its
middle, in a scroll view that opens on the car; a click on the map or on a marker sets the
waypoint, CLEAR removes it, CLOSE (or Escape, or M again) goes back to the road. On the road an
arrow at the top of the screen points along the way to the waypoint, with the distance under it."""
from _ui import DARK, DIM, ORANGE, WHITE, button, call, label, obj, sprite, widget

S = "@/MapScreen"
U = "@/UIRoot/MapScreen"
G = "@/UIRoot/GamePlay/WaypointGuide"
MAP = 720       # the map picture's side, virtual pixels: the city in view at once, the rest a drag away
PIN = [0.95, 0.2, 0.75, 1]


def _screen():
    view = U + "/MapPanel/MapContent/MapView"
    picture = obj("MapView", [widget("TextureView", size=(MAP, MAP)),
                              {"type": "Button", "defaultColor": WHITE, "hoverColor": WHITE, "pressedColor": WHITE,
                               "onClick": [call(S, "MapScreen.OnClick")]}], [
        obj("Markers", [widget("Widget", size=(0, 0), raycast=False)]),
        sprite("Pin", size=(34, 34), color=PIN, texture="UI/ButtonRound",
               children=[sprite("Dot", size=(12, 12), color=WHITE, texture="UI/ButtonRound")], active=False),
        sprite("CarMarker", size=(34, 34), color=ORANGE, texture="UI/IconArrowRight"),
    ])
    content = obj("MapContent", [widget("Widget", size=(MAP, MAP), raycast=False)], [picture])
    panel = obj("MapPanel", [widget("Sprite", pos=(0, -6), size=(1220, 560), color=[0.02, 0.03, 0.04, 1]),
                             {"type": "ScrollView", "content": U + "/MapPanel/MapContent", "momentumAmount": 35,
                              "restrictWithinPanel": True}], [content])
    close = button("CloseButton", "CLOSE", pos=(-30, 24), size=(200, 58), anchor=(1, 0), pivot=(1, 0),
                   on_click=[call(S, "MapScreen.CloseMap")])
    clear = button("ClearButton", "CLEAR", pos=(-250, 24), size=(200, 58), anchor=(1, 0), pivot=(1, 0),
                   color=[0.75, 0.2, 0.55, 1], on_click=[call(S, "MapScreen.ClearWaypoint")], active=False)
    screen = obj("MapScreen", [widget("Sprite", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1),
                                      color=[0.04, 0.05, 0.07, 0.97], depth=50), {"type": "Panel"}], [
        label("Title", "MAP", pos=(40, -34), size=(300, 50), font=40, color=ORANGE, anchor=(0, 1), pivot=(0, 0.5),
              align=0),
        label("Hint", "Click the map to set a waypoint. Drag to look around.", pos=(40, 52), size=(760, 36),
              font=22, color=DIM, anchor=(0, 0), pivot=(0, 0.5), align=0),
        panel, clear, close], active=False)
    return screen, view


def _guide():
    # Top middle, under the banners' row: the arrow turns, its distance stays upright.
    return obj("WaypointGuide", [widget("Widget", pos=(0, -128), size=(120, 110), anchor=(0.5, 1), raycast=False)], [
        sprite("Back", size=(84, 84), color=DARK, texture="UI/ButtonRound"),
        sprite("Pointer", size=(62, 62), color=PIN, texture="UI/IconArrowRight"),
        label("Distance", "", pos=(0, -56), size=(160, 30), font=22, color=WHITE, translate=False),
    ], active=False)


def build(ctx):
    screen, view = _screen()
    camera = obj("MapCamera", [{"type": "Camera", "orthographic": True, "depth": -6, "clearFlags": 1,
                                "backgroundColor": [0.16, 0.2, 0.17, 1]}])
    component = obj("MapScreen", [{"type": "MapScreen", "mc": "@/MenuController", "mapCamera": "@/MapCamera",
                                   "screen": U, "mapView": view, "markersParent": view + "/Markers",
                                   "carMarker": view + "/CarMarker", "pin": view + "/Pin",
                                   "clearButton": U + "/ClearButton", "hudArrow": G,
                                   "hudPointer": G + "/Pointer", "hudDistance": G + "/Distance"}])
    return {"fields": {"MenuController": {"mapPanel": U + "/MapPanel"}},
            "children": [screen], "objects": [camera, component], "gameplay": [_guide()]}
