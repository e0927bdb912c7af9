#!/usr/bin/env python3
"""Writes the garage's customisation screen: its textures (data/Resources/UI/Customize/*.png) and
its templates (data/Resources/MenuObjects/Visual.json, the screen, CustomizeSelectorDot.json, one
dot of the item selector, and Parts.json, the parts screen).

    python3 tools/vinyls/make_customize_ui.py

Then `python3 tools/ui/make_garage_scene.py` puts the screen into the garage scene; the scene's
controller fields that point into the screen are listed by customization_fields() below, so that
each path is spelled once, next to the layout it names.

Layout: 1280 x 720 virtual pixels, y up, origin at the screen's centre. The car stands left of
centre in every editor, so the editor frame and the item selector live on the right. Standard
library only; the output is the same on every run.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import canvas, files, paths  # noqa: E402
from lib.ui import DIM, GOLD, ORANGE, TEXT, WHITE, label, obj, sprite, stretch, widget  # noqa: E402
from lib.canvas import circle, hsv, intersect, polygon, rbox, ring, rotate, segment, subtract, union  # noqa: E402

RES = paths.RESOURCES
TEX = "UI/Customize/"

GREEN = [0.45, 0.95, 0.55, 1]


# The metal finishes the metal editors offer: name, colour, metallic, price multiplier.
FINISHES = [
    ("CHROME", [0.9, 0.91, 0.94, 1], 0.9, 3),
    ("GOLD", [1.0, 0.78, 0.34, 1], 0.8, 4),
    ("COPPER", [0.9, 0.5, 0.32, 1], 0.8, 3),
    ("GUNMETAL", [0.36, 0.38, 0.42, 1], 0.75, 2),
    ("TITANIUM", [0.7, 0.68, 0.64, 1], 0.7, 2),
    ("ROSE GOLD", [0.95, 0.66, 0.62, 1], 0.8, 4),
    ("BLACK CHROME", [0.14, 0.14, 0.16, 1], 0.9, 5),
    ("CANDY BLUE", [0.12, 0.34, 0.9, 1], 0.6, 3),
]

CATEGORIES = [  # caption, icon, the controller's opener
    ("PAINT", "UI/IconPaint", "OpenPaint"), ("VINYLS", TEX + "IconVinyl", "OpenVinyls"),
    ("METAL", TEX + "IconMetal", "OpenMetal"), ("RIMS", "UI/IconParts", "OpenRims"),
    ("STANCE", TEX + "IconStance", "OpenTuningStance"), ("LEDS", TEX + "IconLed", "OpenLeds"),
    ("TINT", TEX + "IconTint", "OpenWindowTint"),
]
PARTS = ["BODY", "RIMS", "CALIPERS", "HOOD", "ROOF", "SPOILER"]
PAINT_OPENERS = ["OpenFullPaint", "OpenRimPaint", "OpenCaliperPaint", "OpenHoodPaint", "OpenRoofPaint",
                 "OpenSpoilerPaint"]
METAL_OPENERS = ["OpenFullMetal", "OpenRimMetal", "OpenCaliperMetal", "OpenHoodMetal", "OpenRoofMetal",
                 "OpenSpoilerMetal"]
VINYL_FAMILIES = [("PLAIN", "Vinyls/Plain/002", "OpenPlainVinyls"),
                  ("COLORFUL", "Vinyls/Colorful/000", "OpenColorfulVinyls"),
                  ("CAMO", "Vinyls/Camouflage/000", "OpenCamouflageVinyls")]


# ================================================================= textures
class Canvas(canvas.Canvas):
    def save(self, name):
        self.write(os.path.join(RES, TEX + name + ".png"))
        print(TEX + name)


def gradients():
    # The hue strip: the full hue circle left to right, rounded ends.
    c = Canvas(256, 24)
    c.fill(rbox(128, 12, 127, 11, 10), lambda x, y: hsv(x / 256.0, 1, 1) + (1,))
    c.save("HueStrip")
    # The saturation-brightness area is three layers: the pure hue (a tinted white), white
    # fading out to the right, and black rising towards the bottom.
    w = Canvas(64, 4)
    w.px = [[1, 1, 1, 1 - (x + 0.5) / 64] for _ in range(4) for x in range(64)]
    w.save("SaturationOverlay")
    b = Canvas(4, 64)
    b.px = [[0, 0, 0, (y + 0.5) / 64] for y in range(64) for _ in range(4)]
    b.save("BrightnessOverlay")


def thumbs():
    t = Canvas(48, 48)
    t.fill(ring(24, 24, 15, 7), (0, 0, 0, 0.45), soft=2.5)
    t.fill(ring(24, 24, 15, 4.5), WHITE)
    t.save("Thumb")
    bar = Canvas(24, 48)
    bar.fill(rbox(12, 24, 8, 21, 6), (0, 0, 0, 0.45), soft=2.5)
    bar.fill(subtract(rbox(12, 24, 7, 20, 5), rbox(12, 24, 3.5, 16.5, 2)), WHITE)
    bar.save("ThumbBar")
    knob = Canvas(48, 48)
    knob.shadow(circle(24, 24, 16), 0.45, 4, 2)
    knob.fill(circle(24, 24, 16), lambda x, y: (1, 1, 1, 1) if y < 24 else (0.86, 0.88, 0.92, 1))
    knob.fill(circle(24, 24, 7), (1.0, 0.55, 0.12, 1))
    knob.save("Knob")
    dot = Canvas(32, 32)
    dot.fill(circle(16, 16, 10), WHITE)
    dot.save("Dot")
    marker = Canvas(64, 64)
    marker.fill(ring(32, 32, 24, 5), WHITE)
    marker.save("DotRing")


def swatch():
    # A polished ball in greys: tinted by a finish colour it reads as that metal.
    c = Canvas(96, 96)
    c.shadow(circle(48, 48, 40), 0.5, 5, 3)

    def shade(x, y):
        nx, ny = (x - 48) / 40, (y - 48) / 40
        nz = math.sqrt(max(0.0, 1 - nx * nx - ny * ny))
        # Sky above the horizon, dark ground below, a hot spot up left: chrome in a studio.
        sky = 0.55 + 0.45 * max(0.0, -ny)
        ground = 0.18 + 0.2 * nz
        base = sky if ny < 0.1 else ground
        spot = max(0.0, 1 - math.hypot(nx + 0.38, ny + 0.42) / 0.32) ** 2
        v = min(1.0, base + spot)
        return (v, v, v, 1)

    c.fill(circle(48, 48, 40), shade)
    c.fill(ring(48, 48, 40, 1.5), (1, 1, 1, 0.35))
    c.save("Swatch")


def icons():
    # Vinyl: a panel with stripes across it.
    c = Canvas(64, 64)
    panel = rbox(32, 32, 22, 18, 5)
    stripes = union(*[rotate(rbox(18 + i * 14, 32, 3.5, 30, 1), 32, 32, 30) for i in range(3)])
    c.shadow(panel, 0.4, 3, 2)
    c.fill(subtract(panel, rbox(32, 32, 18, 14, 3)), WHITE)
    c.fill(intersect(rbox(32, 32, 18, 14, 3), stripes), WHITE)
    c.save("IconVinyl")
    # Metal: a ball with a sharp highlight.
    c = Canvas(64, 64)
    c.shadow(circle(32, 32, 20), 0.4, 3, 2)
    c.fill(circle(32, 32, 20), (0.78, 0.8, 0.84, 1))
    c.fill(intersect(circle(32, 32, 20), circle(40, 44, 20)), (0.55, 0.58, 0.63, 1))
    c.fill(circle(25, 24, 6), WHITE, soft=3)
    c.save("IconMetal")
    # Stance: two tyres leaning in at the top over the road, the axle between them.
    c = Canvas(64, 64)
    shape = union(rotate(rbox(16, 32, 6, 17, 3), 16, 32, -12), rotate(rbox(48, 32, 6, 17, 3), 48, 32, 12),
                  rbox(32, 34, 14, 2.2, 1), rbox(32, 54, 28, 2, 1))
    c.shadow(shape, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.save("IconStance")
    # LEDs: the car's underside glowing on the floor.
    c = Canvas(64, 64)
    c.fill(rbox(32, 46, 27, 6, 6), (1, 1, 1, 0.35), soft=6)
    body = union(rbox(32, 28, 24, 7, 4), rbox(32, 19, 13, 6, 4), circle(17, 36, 5), circle(47, 36, 5))
    c.shadow(body, 0.4, 3, 2)
    c.fill(body, WHITE)
    for i in range(5):
        x = 14 + i * 9
        c.fill(segment(x, 44, x + (i - 2) * 2.5, 54, 1.6), WHITE)
    c.save("IconLed")
    # Tint: a side window, darker towards the top.
    c = Canvas(64, 64)
    glass = polygon([(10, 46), (54, 46), (50, 18), (24, 18)])
    c.shadow(glass, 0.4, 3, 2)
    c.fill(subtract(glass, polygon([(15, 42), (49, 42), (46, 22), (26, 22)])), WHITE)
    c.fill(polygon([(15, 42), (49, 42), (46, 22), (26, 22)]), lambda x, y: (1, 1, 1, 0.25 + 0.6 * (46 - y) / 28))
    c.save("IconTint")

    def chevron(name, up):
        c = Canvas(64, 64)
        y0, y1 = (40, 24) if up else (24, 40)
        shape = union(segment(18, y0, 32, y1, 4.5), segment(46, y0, 32, y1, 4.5))
        c.shadow(shape, 0.4, 3, 2)
        c.fill(shape, WHITE)
        c.save(name)

    chevron("IconUp", True)
    chevron("IconDown", False)
    c = Canvas(64, 64)
    c.shadow(rbox(32, 32, 18, 4.5, 2), 0.4, 3, 2)
    c.fill(rbox(32, 32, 18, 4.5, 2), WHITE)
    c.save("IconMinus")
    c = Canvas(64, 64)
    plus = union(rbox(32, 32, 18, 4.5, 2), rbox(32, 32, 4.5, 18, 2))
    c.shadow(plus, 0.4, 3, 2)
    c.fill(plus, WHITE)
    c.save("IconPlus")


# ================================================================= template building blocks
def garage_call(path, method):
    """A click that reaches the garage controller from inside the template."""
    return ([{"target": "@" + path, "call": "GarageCall.Call"}], {"type": "GarageCall", "method": method})


def tile(name, path, caption, method, pos, size=(128, 96), icon=None, active=True, thumbnail=None):
    clicks, call = garage_call(path, method)
    kids = []
    if icon:
        kids.append(obj("Icon", [sprite(icon, pos=(0, 14), size=(44, 44), sliced=False)]))
    if thumbnail:
        # A vinyl family shows one of its own vinyls on a patch of paint.
        kids.append(obj("Paint", [sprite("White", pos=(0, 14), size=(70, 44), color=[0.2, 0.52, 0.86, 1],
                                         sliced=False)]))
        kids.append(obj("Vinyl", [widget("Sprite", pos=(0, 14), size=(70, 44), raycast=False, texture=thumbnail)]))
    text_y = -28 if (icon or thumbnail) else 0
    kids.append(label("Caption", caption, (0, text_y), (size[0] - 12, 30), 18 if (icon or thumbnail) else 20,
                      min_font_size=10))
    return obj(name, [sprite("ButtonDark", sliced=True, pos=pos, size=size, raycast=True, border=26),
                      {"type": "Button", "onClick": clicks}, call], kids, active=active)


def round_button(name, texture, pos, size=56, extra=None, skin="ButtonRound"):
    return obj(name, [sprite(skin, pos=pos, size=(size, size), raycast=True, sliced=False), {"type": "Button"}] +
               (extra or []),
               [obj("Icon", [sprite(texture, size=(size * 0.6, size * 0.6), sliced=False)])])


def slider(name, path, pos, caption, percentage, width=300, components=None, on_change=None, active=True):
    """A bar with a fill and a knob, its caption on the left above and its percentage on the right."""
    slider_comp = {"type": "Slider", "fill": "@" + path + "/Fill", "thumb": "@" + path + "/Knob/Thumb",
                   "onValueChanged": on_change or []}
    kids = [
        obj("Fill", [sprite("BarFill", pos=(0, 0), size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), fillMethod=1,
                            fillOrigin=0, sliced=False)]),
        # The knob slides along its own strip, so the thumb's anchor runs the bar's length.
        obj("Knob", [widget(size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), raycast=False)],
            [obj("Thumb", [sprite(TEX + "Knob", size=(34, 34), sliced=False)])]),
        label("Caption", caption, (-width / 2 + 70, 26), (140, 26), 17, DIM, align=0, min_font_size=10),
        obj(percentage, [widget("Label", pos=(width / 2 - 50, 26), size=(100, 26), color=TEXT, text="% 0",
                                fontSize=17, alignment=2, overflow=1),
                         {"type": "SliderPercentage", "label": "@" + path + "/" + percentage, "slider": "@" + path}]),
    ]
    return obj(name, [sprite("BarBack", pos=pos, size=(width, 16), raycast=True, sliced=False), slider_comp] +
               (components or []),
               kids, active=active)


# ================================================================= the screen
V = "Visual"  # the template's root; references inside the file are from here
PANEL = "CustomizationPanel"
# The colour controls sit over the editor frame but not inside it: the paint applier's messages
# reach only shown objects, and the frame is shown last when an editor opens.
SETTER = "ColorSetter/Pickers/TuningColorSetter"


def rows():
    def row(name, children, active_row=True):
        return obj(name, [widget(size=(1000, 110), pos=(0, 0 if active_row else -200))], children)

    base = "NormalCustomization/Rows/"
    visual = row("VisualButtonsPivot", [
        tile(c.title() + "Button", base + "VisualButtonsPivot/" + c.title() + "Button", c, m,
             (-414 + i * 138, 0), icon=icon) for i, (c, icon, m) in enumerate(CATEGORIES)])

    def list_panel(name, pivot, heading, buttons):
        return obj(name, [stretch()], [
            row(pivot, [obj("HeadingBack", [sprite("Pill", sliced=True, border=24, pos=(0, 72), size=(340, 34))]),
                        label("Heading", heading, (0, 72), (320, 30), 17, TEXT, min_font_size=10)] + buttons,
                active_row=False),
        ], active=False)

    paint = list_panel("PaintButtons", "PaintButtonsPivot", "CHOOSE A PART TO PAINT", [
        tile(p.title() + "Button", base + "PaintButtons/PaintButtonsPivot/" + p.title() + "Button", p, m,
             (-345 + i * 138, 0), size=(128, 72), active=False) for i, (p, m) in enumerate(zip(PARTS, PAINT_OPENERS))])
    vinyl = list_panel("VinylButtons", "VinylButtonsPivot", "CHOOSE A VINYL STYLE", [
        tile(f.title() + "Button", base + "VinylButtons/VinylButtonsPivot/" + f.title() + "Button", f, m,
             (-150 + i * 150, 0), size=(138, 100), thumbnail=t, active=False)
        for i, (f, t, m) in enumerate(VINYL_FAMILIES)])
    metal = list_panel("MetalButtons", "MetalButtonsPivot", "CHOOSE A PART TO PLATE", [
        tile(p.title() + "Button", base + "MetalButtons/MetalButtonsPivot/" + p.title() + "Button", p, m,
             (-345 + i * 138, 0), size=(128, 72), active=False) for i, (p, m) in enumerate(zip(PARTS, METAL_OPENERS))])
    return obj("NormalCustomization", [stretch()], [
        obj("Rows", [widget(pos=(0, 92), size=(1000, 110), anchor=(0.5, 0))], [visual, paint, vinyl, metal])])


def selector():
    base = "SelectorDots/"
    up = round_button("SelectorUpArrow", TEX + "IconUp", (0, 196), 54,
                      extra=[{"type": "PartSelector", "arrayDown": True}])
    down = round_button("SelectorDownArrow", TEX + "IconDown", (0, -196), 54,
                        extra=[{"type": "PartSelector", "arrayUp": True}])
    # The viewport only clips: the column is moved by the controller, never by dragging.
    viewport = obj("Viewport", [widget(size=(64, 330), raycast=False),
                                {"type": "ScrollView", "content": "@" + base + "Viewport/PartSelectorDots",
                                 "horizontal": False, "vertical": False, "restrictWithinPanel": False,
                                 "momentumAmount": 0}],
                   [obj("PartSelectorDots", [widget(size=(10, 10), raycast=False)])])
    return obj("SelectorDots", [widget(pos=(-470, 20), size=(70, 450), anchor=(1, 0.5))], [
        obj("Track", [sprite("PanelGlass", sliced=True, border=20, size=(64, 340))]),
        viewport,
        obj("Marker", [sprite(TEX + "DotRing", size=(44, 44), color=ORANGE, sliced=False)]),
        up, down,
    ], active=False)


def color_setter():
    p = "ColorSetter/"
    area = obj("SVArea", [
        sprite("White", pos=(0, 34), size=(320, 150), raycast=True, color=[1, 0, 0, 1], sliced=False),
        {"type": "ColorDragHandle", "thumb": "@" + p + "SVArea/Thumb", "receiver": "@" + p + "Pickers/AreaPicker"},
        {"type": "ColorPickerButton", "draggable": "@" + p + "SVArea"},
    ], [
        obj("Saturation", [sprite(TEX + "SaturationOverlay", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1),
                                  sliced=False)]),
        obj("Brightness", [sprite(TEX + "BrightnessOverlay", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1),
                                  sliced=False)]),
        obj("Thumb", [sprite(TEX + "Thumb", size=(30, 30), sliced=False)]),
    ])
    hue = obj("HueStrip", [
        sprite(TEX + "HueStrip", pos=(0, -66), size=(320, 26), raycast=True, sliced=False),
        {"type": "ColorDragHandle", "horizontalOnly": True, "thumb": "@" + p + "HueStrip/Thumb",
         "receiver": "@" + p + "Pickers/HuePicker"},
        {"type": "ColorPickerButton", "draggable": "@" + p + "HueStrip"},
    ], [obj("Thumb", [sprite(TEX + "ThumbBar", size=(16, 34), sliced=False)])])
    # The paint applier tells everything under its parent where the thumbs go, and a widget would
    # take that "SetColor" as its own tint: the applier and the pickers sit apart from the widgets.
    pickers = obj("Pickers", children=[
        obj("TuningColorSetter", [{"type": "TuningColorSetter"}]),
        obj("HuePicker", [{"type": "ColorHuePicker", "handle": "@" + p + "HueStrip"}]),
        obj("AreaPicker", [{"type": "ColorAreaPicker", "handle": "@" + p + "SVArea",
                            "hueBackground": "@" + p + "SVArea"}]),
    ])
    return obj("ColorSetter", [widget(pos=(-215, 80), size=(340, 230), anchor=(1, 0.5))], [pickers, area, hue],
               active=False)


def metal_selector():
    buttons = []
    for i, (name, color, metallic, multiplier) in enumerate(FINISHES):
        x, y = -123 + (i % 4) * 82, 46 - (i // 4) * 96
        key = name.title().replace(" ", "") + "Finish"
        buttons.append(obj(key, [
            sprite(TEX + "Swatch", pos=(x, y), size=(70, 70), raycast=True, color=color, sliced=False),
            {"type": "Button", "defaultColor": color, "colorTint": False},
            {"type": "MetallicButton", "tcs": "@" + SETTER, "metallicColor": color, "metallic": metallic,
             "priceMultiplier": multiplier},
        ], [label("Caption", name, (0, -46), (84, 20), 12, DIM, min_font_size=10)]))
    return obj("MetalSelector", [widget(pos=(0, 72), size=(340, 230))],
               [label("Heading", "CHOOSE A FINISH", (0, 98), (320, 26), 17, DIM, min_font_size=10)] + buttons,
               active=False)


def rim_size_setter():
    p = PANEL + "/RimSizeSetter/"
    smaller = round_button("SmallerRimButton", TEX + "IconMinus", (-140, 0), 56)
    larger = round_button("LargerRimButton", TEX + "IconPlus", (140, 0), 56)
    for b, method in ((smaller, "SmallerRimButton"), (larger, "LargerRimButton")):
        clicks, call = garage_call(p + b["name"], method)
        b["components"][1]["onClick"] = clicks
        b["components"].append(call)
    ticks = [obj("Tick%d" % i, [sprite(TEX + "Dot", pos=(-90 + i * 30, -22), size=(8, 8), color=[1, 1, 1, 0.5],
                                      sliced=False)])
             for i in range(7)]
    bar = obj("RimSizeBar", [sprite("BarBack", size=(190, 16), sliced=False),
                             {"type": "Slider", "fill": "@" + p + "RimSizeBar/Fill", "interactable": False}],
              [obj("Fill", [sprite("BarFill", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), fillMethod=1,
                                    sliced=False)])])
    return obj("RimSizeSetter", [widget(pos=(0, 70), size=(340, 120))], [
        label("Heading", "RIM SIZE", (0, 52), (300, 26), 18, DIM, min_font_size=10),
        smaller, bar, larger,
        label("SmallerCaption", "SMALLER", (-140, -42), (100, 20), 13, DIM, min_font_size=10),
        label("LargerCaption", "LARGER", (140, -42), (100, 20), 13, DIM, min_font_size=10),
    ] + ticks, active=False)


def tuning_stance():
    p = PANEL + "/TuningStance/"
    camber = slider("CamberSlider", p + "CamberSlider", (0, 50), "CAMBER", "CamberPercentage",
                    components=[{"type": "SoftnessSliderButton"}],
                    on_change=[{"target": "@" + p + "CamberSlider/CamberPercentage", "call": "SliderPercentage.UpdateLabel"}])
    height = slider("HeightSlider", p + "HeightSlider", (0, -40), "RIDE HEIGHT", "HeightPercentage",
                    components=[{"type": "SoftnessSliderButton"}],
                    on_change=[{"target": "@" + p + "HeightSlider/HeightPercentage", "call": "SliderPercentage.UpdateLabel"}])
    return obj("TuningStance", [widget(pos=(0, 50), size=(340, 200)),
                                {"type": "TuningStanceSetter", "camberSlider": "@" + p + "CamberSlider",
                                 "heightSlider": "@" + p + "HeightSlider", "camberMultiplier": 15}],
               [camber, height,
                label("Hint", "MOVE A SLIDER TO TUNE THE STANCE", (0, -130), (330, 24), 14, DIM,
                      min_font_size=10)], active=False)


def editor_panel():
    p = PANEL + "/"
    softness = slider("SoftnessSlider", p + "SoftnessSlider", (0, -96), "GLOSS", "SoftnessPercentage", components=[
        {"type": "ColorSoftnessSetter", "slider": "@" + p + "SoftnessSlider", "tcs": "@" + SETTER},
        {"type": "SoftnessSliderButton"}], on_change=[
        {"target": "@" + p + "SoftnessSlider", "call": "ColorSoftnessSetter.UpdateValue"},
        {"target": "@" + p + "SoftnessSlider/SoftnessPercentage", "call": "SliderPercentage.UpdateLabel"},
        # The gloss shows on the car as the slider moves.
        {"target": "@" + SETTER, "call": "TuningColorSetter.ApplyColor"}], active=False)
    tint = slider("TintSlider", p + "TintSlider", (0, -96), "OPACITY", "TransparencyPercentage", components=[
        {"type": "WindowTransparencySetter", "slider": "@" + p + "TintSlider", "tcs": "@" + SETTER},
        {"type": "TransparencySliderButton"}], on_change=[
        {"target": "@" + p + "TintSlider", "call": "WindowTransparencySetter.UpdateTransparencyValue"},
        {"target": "@" + p + "TintSlider/TransparencyPercentage", "call": "SliderPercentage.UpdateLabel"},
        {"target": "@" + SETTER, "call": "TuningColorSetter.ApplyColor"}], active=False)
    install_clicks, install_call = garage_call(p + "InstallButton", "ConfirmationAskCustomization")
    return obj(PANEL, [sprite("PanelDark", sliced=True, pos=(-215, 20), size=(380, 480), anchor=(1, 0.5),
                              raycast=True, border=26)], [
        label("NameLabel", "", (0, 220), (340, 40), 25, ORANGE, translate=False, min_font_size=10),
        obj("PaintedSprite", [widget(pos=(0, 180), size=(200, 26))], [
            obj("Icon", [sprite("IconCheck", pos=(-70, 0), size=(22, 22), color=GREEN, sliced=False)]),
            label("Caption", "SAVED FINISH", (14, 0), (160, 24), 15, GREEN, min_font_size=10)], active=False),
        softness, tint, metal_selector(), rim_size_setter(), tuning_stance(),
        obj("CustomizationCost", [widget(pos=(0, -146), size=(300, 46))], [
            obj("Icon", [sprite("IconCash", pos=(-100, 0), size=(38, 38), sliced=False)]),
            label("CustomizationCostLabel", "0", (20, 0), (200, 42), 30, GOLD, translate=False,
                  min_font_size=10)], active=False),
        obj("InstallButton", [sprite("ButtonGreen", sliced=True, pos=(0, -202), size=(240, 62), raycast=True,
                                     border=26),
                              {"type": "Button", "onClick": install_clicks}, install_call],
            [label("Caption", "PAINT", (0, 0), (220, 50), 26, translate=False, min_font_size=10)], active=False),
        obj("InstalledSprite", [sprite("Pill", sliced=True, pos=(0, -202), size=(240, 56), border=26)], [
            obj("Icon", [sprite("IconCheck", pos=(-80, 0), size=(30, 30), color=GREEN, sliced=False)]),
            label("Caption", "INSTALLED", (16, 0), (160, 40), 22, GREEN, min_font_size=10)], active=False),
    ], active=False)


def showroom_arrows():
    # The garage's main arrows (enabled and disabled with the other garage buttons); this screen
    # keeps them out of sight.
    return [round_button("LeftArrow", "IconArrowLeft", (-500, 110), 58) | {"active": False},
            round_button("RightArrow", "IconArrowRight", (500, 110), 58) | {"active": False}]


def screen():
    return obj(V, [stretch(), {"type": "Panel"},
                   {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.3, "delay": 0, "easing": "easeOutQuad",
                    "ignoreTimeScale": True, "playOnEnable": False}],
               [rows(), selector(), editor_panel(), color_setter()] + showroom_arrows(), active=False)


def parts_screen():
    """The parts screen: the car's body parts as they are fitted, and the way back to the garage."""
    def part_row(name, caption, y):
        return obj(name, [sprite("PanelGlass", sliced=True, border=20, pos=(0, y), size=(360, 62))], [
            obj("Icon", [sprite("UI/IconParts", pos=(-145, 0), size=(40, 40), color=[1, 1, 1, 0.85], sliced=False)]),
            label("Caption", caption, (-20, 0), (180, 30), 22, TEXT, align=0, min_font_size=10),
            label("State", "FACTORY", (110, 0), (120, 26), 16, GREEN, min_font_size=10)])
    done_clicks, done_call = garage_call("Frame/DoneButton", "CloseParts")
    return obj("Parts", [stretch(), {"type": "Panel"},
                         {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.3, "delay": 0,
                          "easing": "easeOutQuad", "ignoreTimeScale": True, "playOnEnable": False}], [
        obj("Frame", [sprite("PanelDark", sliced=True, pos=(-250, 0), size=(420, 440), anchor=(1, 0.5), raycast=True,
                             border=26)], [
            label("Heading", "BODY PARTS", (0, 180), (380, 44), 30, ORANGE, min_font_size=10),
            label("Note", "What this car wears today.", (0, 138), (380, 28), 17, DIM, min_font_size=10),
            part_row("Hood", "HOOD", 70), part_row("Spoiler", "SPOILER", 0), part_row("RoofScoop", "ROOF SCOOP", -70),
            obj("DoneButton", [sprite("ButtonDark", sliced=True, pos=(0, -170), size=(220, 62), raycast=True,
                                      border=26),
                               {"type": "Button", "onClick": done_clicks}, done_call],
                [label("Caption", "DONE", (0, 0), (200, 50), 24, min_font_size=10)]),
        ]),
    ], active=False)


def selector_dot():
    return obj("SelectorDot", [sprite(TEX + "Dot", size=(18, 18), color=[1, 1, 1, 0.6], sliced=False)])


def customization_fields(vis):
    """The garage controller's fields that point into the screen, for the scene generator."""
    ed = vis + "/" + PANEL
    rows_ = vis + "/NormalCustomization/Rows"

    def kids(path, names):
        return [path + "/" + n for n in names]

    return {
        "customizationPanel": ed, "normalCustomizationParent": vis + "/NormalCustomization",
        "paintedSprite": ed + "/PaintedSprite", "installedSprite": ed + "/InstalledSprite",
        "colorSetterParent": vis + "/ColorSetter", "tuningColorSetter": vis + "/ColorSetter/Pickers/TuningColorSetter",
        "customizationCostParent": ed + "/CustomizationCost",
        "customizationCostLabel": ed + "/CustomizationCost/CustomizationCostLabel",
        "customizationNameLabel": ed + "/NameLabel",
        "softnessSlider": ed + "/SoftnessSlider", "softnessPercentage": ed + "/SoftnessSlider/SoftnessPercentage",
        "tintSlider": ed + "/TintSlider", "transparencyPercentage": ed + "/TintSlider/TransparencyPercentage",
        "metalSelectorParent": ed + "/MetalSelector", "rimSizeSetterParent": ed + "/RimSizeSetter",
        "rimSizeBar": ed + "/RimSizeSetter/RimSizeBar",
        "largerRimButton": ed + "/RimSizeSetter/LargerRimButton",
        "smallerRimButton": ed + "/RimSizeSetter/SmallerRimButton",
        "tuningStanceParent": ed + "/TuningStance", "tuningStanceSetter": ed + "/TuningStance",
        "camberPercentage": ed + "/TuningStance/CamberSlider/CamberPercentage",
        "heightPercentage": ed + "/TuningStance/HeightSlider/HeightPercentage",
        "installButton": ed + "/InstallButton", "installTextLabel": ed + "/InstallButton/Caption",
        "selectorDotsParent": vis + "/SelectorDots",
        "partSelectorDots": vis + "/SelectorDots/Viewport/PartSelectorDots",
        "selectorUpArrow": vis + "/SelectorDots/SelectorUpArrow",
        "selectorDownArrow": vis + "/SelectorDots/SelectorDownArrow",
        "selectorDot": "MenuObjects/CustomizeSelectorDot",
        "visualButtonsPivot": rows_ + "/VisualButtonsPivot",
        "paintButtonsParent": rows_ + "/PaintButtons", "paintButtonsPivot": rows_ + "/PaintButtons/PaintButtonsPivot",
        "vinylButtonsParent": rows_ + "/VinylButtons", "vinylButtonsPivot": rows_ + "/VinylButtons/VinylButtonsPivot",
        "metalButtonsParent": rows_ + "/MetalButtons", "metalButtonsPivot": rows_ + "/MetalButtons/MetalButtonsPivot",
        "allVisualButtons": kids(rows_ + "/VisualButtonsPivot", [c.title() + "Button" for c, _, _ in CATEGORIES]),
        "allPaintButtons": kids(rows_ + "/PaintButtons/PaintButtonsPivot", [p.title() + "Button" for p in PARTS]),
        "allVinylButtons": kids(rows_ + "/VinylButtons/VinylButtonsPivot",
                                [f.title() + "Button" for f, _, _ in VINYL_FAMILIES]),
        "allMetalButtons": kids(rows_ + "/MetalButtons/MetalButtonsPivot", [p.title() + "Button" for p in PARTS]),
        "visualSelectorClip": "Audios/GeneralClick", "bodyPartsSelectorClip": "Audios/GeneralClick",
        "visualPaintClip": "Audios/NitroWhoosh",
    }


def write_json(rel, data):
    files.write_json(os.path.join(RES, rel + ".json"), data, ensure_ascii=False)
    print(rel)


def main():
    gradients()
    thumbs()
    swatch()
    icons()
    write_json("MenuObjects/Visual", screen())
    write_json("MenuObjects/CustomizeSelectorDot", selector_dot())
    write_json("MenuObjects/Parts", parts_screen())


if __name__ == "__main__":
    main()
