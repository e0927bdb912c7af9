#!/usr/bin/env python3
"""Writes the garage's map list and settings screens as templates (1280 x 720 virtual pixels, y up,
origin at the screen's centre) into data/Resources/MenuObjects:

  Maps.json            the map strip, its arrows, the drive and back buttons, the info popup and
                       the unlock celebration (the garage's mapsMenuParent)
  MapsTile.json        one tile of the strip (the garage's mapMenuObject)
  MapsFade.json        the quick fade over the switch between the showroom and the map list
  MapsButton.json      the showroom's way into the map list
  Settings.json        the settings panel
  SettingsRating.json  the rating prompt chain
  SettingsFollow.json  the follow prompt

and the map definitions into data/Resources/MapObjects. A template cannot name the scene's
objects, so each control that calls the garage carries a GarageCall naming the operation.
Run `python3 tools/maps/make_screens.py` after changing it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
from lib import files, paths  # noqa: E402
from lib.ui import (BOLD, DIM, GOLD, GREY, ORANGE, TEXT, button, card, icon, label, obj,  # noqa: E402
                    round_button, sprite, stretch, tween, widget)

RES = paths.RESOURCES

GREEN = [0.45, 0.9, 0.5, 1]

# The maps: ID (the template's name), title, cash price and the scene each opens.
MAPS = [
    ("010", "DOWNTOWN", 0, "Freeroam"),
    ("020", "RED CANYON", 25000, "Canyon"),
    ("030", "SUNSET COAST", 60000, "Coast"),
]



# ---------------------------------------------------------------- building blocks
def garage(operation):
    """A control's call of the garage controller; wire_garage_calls() turns it into a binding to the
    control's own GarageCall."""
    return {"garage": operation}


def wire_garage_calls(tree):
    """Gives every control that calls the garage a GarageCall with the operation and binds the
    control to it by its path in the file."""
    def walk(o, path):
        ops = []
        for comp in o.get("components", []):
            for field in ("onClick", "onValueChanged"):
                for i, b in enumerate(comp.get(field, [])):
                    if "garage" in b:
                        ops.append(b["garage"])
                        comp[field][i] = {"target": "@" + (path or "."), "call": "GarageCall.Call"}
        if len(set(ops)) > 1:
            raise ValueError(path + " calls more than one garage operation")
        if ops:
            o["components"].append({"type": "GarageCall", "method": ops[0]})
        for child in o.get("children", []):
            walk(child, (path + "/" if path else "") + child["name"])
    walk(tree, "")
    return tree


def hide(path):
    return {"target": path, "call": "PanelSwitch.Hide"}


def alpha_tween(frm=0.0, to=1.0, duration=0.3, easing="easeOutQuad", on_finished=None, delay=0):
    return tween("TweenAlpha", frm, to, duration, easing, delay=delay, on_finished=on_finished)


def pos_tween(frm, to, duration=0.45):
    return tween("TweenPosition", list(frm) + [0], list(to) + [0], duration, "easeOutCubic")


def scale_tween(frm, to, duration=0.4, easing="easeOutBack"):
    return tween("TweenScale", [frm] * 3, [to] * 3, duration, easing)


# ---------------------------------------------------------------- map list
def map_tile():
    unlocked = obj("Unlocked", [widget(pos=(0, -140), size=(400, 90), raycast=False)], [
        label("BestScoreCaption", "BEST SCORE", (-190, 18), (200, 30), 18, DIM, align=0, pivot=(0, 0.5)),
        label("BestScoreLabel", "0", (150, 18), (180, 30), 22, TEXT, align=2, pivot=(1, 0.5)),
        label("TotalDriftCaption", "TOTAL DRIFT", (-190, -18), (200, 30), 18, DIM, align=0, pivot=(0, 0.5)),
        label("TotalDriftLabel", "0", (150, -18), (180, 30), 22, TEXT, align=2, pivot=(1, 0.5)),
        label("TotalDriftKMLabel", "KM", (158, -18), (50, 30), 16, DIM, align=0, pivot=(0, 0.5), translate=False),
        # The car's own best on this map: the tile keeps a place for it, nothing fills it yet.
        label("CarBestLabel", "", (0, -50), (380, 24), 16, DIM, translate=False),
    ])
    locked = obj("Locked", [widget(size=(440, 400), raycast=False)], [
        obj("Shade", [sprite("White", sliced=False, pos=(0, 68), size=(412, 236), color=[0.02, 0.03, 0.05, 0.55])]),
        icon("Lock", "IconLock", (0, 68), (76, 76)),
        obj("CostRow", [widget(pos=(0, -128), size=(300, 44), raycast=False)], [
            icon("Icon", "IconCash", (-92, 0), (38, 38)),
            label("CostLabel", "0", (20, 0), (200, 40), 32, GOLD, font=BOLD, translate=False)]),
        label("Hint", "TAP TO UNLOCK", (0, -168), (300, 26), 16, DIM),
    ], active=False)
    keeper = {"type": "MapKeeper", "mapTexture": "@Picture", "lockedParent": "@Locked", "unlockedParent": "@Unlocked",
              "titleLabel": "@Title", "bestScoreLabel": "@Unlocked/BestScoreLabel",
              "carBestLabel": "@Unlocked/CarBestLabel", "totalDriftLabel": "@Unlocked/TotalDriftLabel",
              "totalDriftKMLabel": "@Unlocked/TotalDriftKMLabel", "costLabel": "@Locked/CostRow/CostLabel"}
    return obj("MapTile", [
        sprite("PanelDark", size=(440, 400), raycast=True),
        # A click reaches MapButton as the "OnClick" message; the frame keeps its colour.
        {"type": "Button", "colorTint": False},
        keeper,
        {"type": "MapButton"},
    ], [
        obj("Picture", [sprite("White", sliced=False, pos=(0, 68), size=(412, 236))]),
        obj("PictureFrame", [sprite("Maps/PictureFrame", border=14, pos=(0, 68), size=(416, 240))]),
        label("Title", "", (0, -78), (400, 42), 30, TEXT, font=BOLD, translate=False),
        unlocked,
        locked,
    ], comment="One tile of the garage's map strip; the garage copies a map's values in. "
               "Written by tools/maps/make_screens.py.")


def info_popup():
    text = ("Drag the strip or use the arrows to look at each map. The first map is free; the others are bought "
            "once with cash: tap the map in the middle to unlock it. DRIVE takes your car there.")
    popup = obj("Popup", [widget(size=(640, 340), raycast=False), {"type": "Panel"}, alpha_tween(0, 1, 0.25),
                          scale_tween(0.1, 1, 0.35)], [
        card("Frame", (0, 0), (640, 340), children=[
            icon("Icon", "Maps/IconInfo", (0, 130), (56, 56)),
            label("Heading", "MAPS", (0, 82), (560, 44), 32, ORANGE, font=BOLD),
            label("Text", text, (0, 0), (560, 110), 21, TEXT, overflow=3),
            button("OkButton", "OK", (0, -118), (200, 64), "ButtonOrange", [hide("@InfoPopup")])])])
    # The popup must stay the first child: the info button grows that one in.
    return obj("InfoPopup", [stretch("Sprite", color=[0, 0, 0, 0.55], raycast=True), {"type": "PanelSwitch"}], [popup],
               active=False)


def unlock_celebration():
    return obj("MapUnlocked", [stretch(), {"type": "Panel"}, alpha_tween(0, 1, 0.3), {"type": "PanelSwitch"}], [
        obj("Background", [stretch("Sprite", texture="UI/White", color=[0.03, 0.04, 0.07, 0.8], raycast=True),
                           {"type": "TweenColor", "from": [0.03, 0.04, 0.07, 0], "to": [0.03, 0.04, 0.07, 0.8],
                            "duration": 0.5, "easing": "easeOutQuad", "ignoreTimeScale": True}]),
        obj("Vortex", [sprite("Maps/Vortex", sliced=False, size=(1000, 1000), color=[1, 0.62, 0.2, 0.85]),
                       alpha_tween(0, 0.85, 0.6),
                       scale_tween(0.3, 1, 0.9, "easeOutCubic"),
                       {"type": "TweenRotation", "from": [0, 0, 0], "to": [0, 0, -360], "duration": 14, "style": 1,
                        "easing": "linear", "ignoreTimeScale": True}]),
        obj("Pivot", [widget(size=(580, 300), raycast=False), scale_tween(0.01, 1, 0.45)], [
            card("Frame", (0, 0), (580, 300), children=[
                icon("Star", "IconStar", (0, 112), (72, 72)),
                label("Heading", "MAP UNLOCKED!", (0, 48), (520, 52), 40, GOLD, font=BOLD),
                label("Text", "Choose it and press DRIVE to hit the road.", (0, -10), (520, 40), 22, TEXT),
                button("OkButton", "OK", (0, -94), (200, 64), "ButtonOrange", [hide("@MapUnlocked")])])]),
    ], active=False)


def maps_menu():
    strip = obj("MapScroll", [
        widget(pos=(0, -12), size=(0, 430), anchor=(0, 0.5), anchor_max=(1, 0.5), color=[1, 1, 1, 0], raycast=True),
        {"type": "ScrollView", "content": "@MapScroll/Grid", "horizontal": True, "vertical": False,
         "centerOnChild": True, "momentumAmount": 35, "dampenStrength": 9, "centerSpeed": 9},
    ], [
        obj("Grid", [widget(size=(10, 10), raycast=False)], [
            # Where the tiles go; it leaves once the list is built.
            obj("MapMenuPivot", [widget(size=(10, 10), raycast=False)]),
        ]),
    ])
    return obj("MapsMenu", [
        stretch(),
        {"type": "MapParentSizeSetter"},
    ], [
        # The garage camera is off while the list shows: the list brings its own backdrop.
        obj("Backdrop", [stretch("Sprite", texture="UI/Maps/Backdrop", raycast=False)]),
        label("Heading", "CHOOSE YOUR MAP", (0, -138), (600, 44), 30, TEXT, anchor=(0.5, 1), font=BOLD,
              pivot=(0.5, 0.5)),
        strip,
        round_button("LeftMapArrow", "IconArrowLeft", (-292, -12), size=84, on_click=[garage("ClickedMapArrowLeft")]),
        round_button("RightMapArrow", "IconArrowRight", (292, -12), size=84, on_click=[garage("ClickedMapArrowRight")]),
        button("NextMapButton", "DRIVE", (0, 78), (280, 84), "ButtonOrange", [garage("SelectMap")], anchor=(0.5, 0),
               icon_tex="IconDrive", font_size=32),
        button("BackButton", "GARAGE", (-160, 78), (240, 70), "ButtonDark", [garage("BackToCarsButton")],
               anchor=(1, 0), icon_tex="IconBack"),
        round_button("InfoButton", "Maps/IconInfo", (-56, -138), anchor=(1, 1), size=58,
                     extra=[{"type": "ShopMapInfoButton", "infoParent": "@InfoPopup"}]),
        info_popup(),
        unlock_celebration(),
    ], active=False, comment="The garage's map list. Written by tools/maps/make_screens.py.")


def maps_fade():
    return obj("NextFade", [
        stretch("Sprite", texture="UI/White", color=[0.01, 0.01, 0.02, 1], raycast=False),
        alpha_tween(1, 0, 0.6, "easeInQuad", on_finished=[hide("@.")]),
        {"type": "PanelSwitch"},
    ], active=False, comment="Covers the switch between the showroom and the map list. "
                             "Written by tools/maps/make_screens.py.")


def maps_button():
    # Beside the showroom's drive button, which goes straight to the first map.
    return obj("MapsButton", [
        sprite("ButtonDark", pos=(-470, 90), size=(170, 76), anchor=(1, 0), raycast=True, border=26),
        {"type": "Button", "onClick": [garage("OpenMaps")]},
    ], [
        icon("Icon", "IconFreeRoam", (-52, 0), (40, 40)),
        label("Caption", "MAPS", (20, 0), (110, 60), 24),
    ], comment="The showroom's way into the map list. Written by tools/maps/make_screens.py.")


def map_definition(map_id, title, price, scene):
    return {"name": map_id, "comment": "A map of the garage's map list. Written by tools/maps/make_screens.py.",
            "components": [{"type": "MapKeeper", "mapTitle": title, "mapPrice": price, "mapSceneName": scene}]}


# ---------------------------------------------------------------- settings
def untranslated(row):
    """The row's option captions kept as written (its own caption still follows the language)."""
    for kid in row["children"][2:]:
        for label_obj in kid.get("children", []):
            label_obj["components"] = [c for c in label_obj["components"] if c.get("type") != "LanguageUILabelComponent"]
    return row


def settings_panel():
    def option_row(name, caption, texture, y, options):
        kids = [icon("Icon", texture, (-372, 0), (40, 40)),
                label("Caption", caption, (-340, 0), (240, 40), 22, DIM, align=0, pivot=(0, 0.5), font=BOLD)]
        for i, (bname, text, method) in enumerate(options):
            kids.append(button(bname, text, (-10 + i * 165, 0), (155, 58), "Button", [garage(method)], font_size=20,
                               color=GREY))
        return obj(name, [widget(pos=(0, y), size=(800, 70), raycast=False)], kids)

    def slider_row(name, caption, texture, y, method, key, offset, scale, ends):
        path = "@Frame/" + name + "/Slider"
        slider = obj("Slider", [
            sprite("BarBack", sliced=False, pos=(175, 0), size=(300, 22), raycast=True),
            {"type": "Slider", "value": 0.5, "fill": path + "/Fill", "thumb": path + "/Thumb",
             "onValueChanged": [garage(method)]},
            # Opens where the save stands.
            {"type": "StoredSlider", "key": key, "offset": offset, "scale": scale},
        ], [
            obj("Fill", [sprite("BarFill", sliced=False, size=(300, 22), fillMethod=1, fillAmount=0.5,
                                color=ORANGE)]),
            obj("Thumb", [sprite("ButtonRound", sliced=False, size=(40, 40), color=[1, 1, 1, 1])]),
        ])
        return obj(name, [widget(pos=(0, y), size=(800, 60), raycast=False)], [
            icon("Icon", texture, (-372, 0), (40, 40)),
            label("Caption", caption, (-340, 0), (260, 40), 22, DIM, align=0, pivot=(0, 0.5), font=BOLD),
            label("Low", ends[0], (-5, 0), (80, 30), 16, DIM, align=2, pivot=(1, 0.5)),
            slider,
            # Clear of the thumb at either end of its travel (bar 25 to 325, thumb 40 wide).
            label("High", ends[1], (350, 0), (80, 30), 16, DIM, align=0, pivot=(0, 0.5)),
        ])

    # Clear of the top bar, whose back arrow closes the panel as well as the panel's own cross.
    frame = card("Frame", (0, -40), (880, 560), children=[
        label("Heading", "SETTINGS", (0, 236), (500, 50), 36, ORANGE, font=BOLD),
        round_button("CloseButton", "IconClose", (396, 236), size=60, on_click=[garage("BackButton")]),
        option_row("Units", "DISTANCE", "Settings/IconUnits", 162,
                   [("KmButton", "KM", "UseKM"), ("MileButton", "MILE", "UseMile")]),
        option_row("Graphics", "GRAPHICS", "Settings/IconGraphics", 98,
                   [("LowGraphicsButton", "LOW", "LowGraphics"), ("MediumGraphicsButton", "MEDIUM", "MediumGraphics"),
                    ("HighGraphicsButton", "HIGH", "HighGraphics")]),
        option_row("Controls", "STEERING", "Settings/IconSteering", 34,
                   [("ArrowsButton", "ARROWS", "ActivateArrowsController"),
                    ("SteeringButton", "WHEEL", "ActivateSteeringController"),
                    ("TiltButton", "TILT", "ActivateTiltController")]),
        # Each language names itself, in either language.
        untranslated(option_row("Language", "LANGUAGE", "Settings/IconUnits", -30,
                                [("EnglishButton", "ENGLISH", "UseEnglish"), ("ChineseButton", "中文", "UseChinese")])),
        slider_row("ViewDistance", "CAMERA DISTANCE", "Settings/IconCamera", -100, "SetCameraViewDistance",
                   "CarViewDistanceMultiplier", 0.87, 0.5, ("NEAR", "FAR")),
        slider_row("Volume", "SOUND", "Settings/IconSound", -164, "SetAudioVolume", "AudioVolume", 0.0, 1.0,
                   ("QUIET", "LOUD")),
        button("FollowButton", "FOLLOW US", (0, -232), (240, 56), "ButtonDark", [garage("AskForFollowing")],
               font_size=20, icon_tex="IconStar"),
    ])
    # The dim keeps the pointer off the garage menus under the panel; the top bar lies over it.
    dim = obj("Dim", [stretch("Sprite", texture="UI/White", color=[0.01, 0.015, 0.03, 0.62], raycast=True)])
    return obj("Settings", [stretch(), {"type": "Panel"}, alpha_tween(0, 1, 0.3)], [dim, frame],
               active=False, comment="The garage's settings panel. Written by tools/maps/make_screens.py.")


def prompt_pivot(name, children, size=(620, 300), active=False, slide_from=(0, -520)):
    return obj(name, [widget(size=size, raycast=False), {"type": "Panel"}, alpha_tween(0, 1, 0.35),
                      pos_tween(slide_from, (0, 0))],
               [card("Frame", (0, 0), size, children=children)], active=active)


def rating_prompt():
    ask = prompt_pivot("AskForEnjoyingPivot", [
        icon("Star", "IconStar", (0, 96), (64, 64)),
        label("Question", "Enjoying the garage?", (0, 26), (540, 60), 32, TEXT, font=BOLD),
        button("YesButton", "YES!", (-130, -86), (220, 64), "ButtonOrange", [garage("EnyingButton")]),
        button("NoButton", "NOT YET", (130, -86), (220, 64), "ButtonDark", [garage("NotEnyingButton")]),
    ], active=True)
    yes = prompt_pivot("EnjoyingPivot", [
        icon("Star", "IconStar", (0, 96), (64, 64)),
        label("Question", "Great! Would you give us a rating?", (0, 26), (560, 60), 28, TEXT, font=BOLD),
        button("RateButton", "RATE", (-130, -86), (220, 64), "ButtonOrange", [garage("ReviewButton")]),
        button("LaterButton", "LATER", (130, -86), (220, 64), "ButtonDark", [garage("NoReviewButton")]),
    ])
    no = prompt_pivot("NotEnjoyingPivot", [
        label("Text", "Sorry to hear that. We keep making it better.", (0, 36), (540, 100), 26, TEXT, overflow=3),
        button("CloseButton", "CLOSE", (0, -86), (220, 64), "ButtonDark", [garage("DisableEnyingAsk")]),
    ])
    follow = prompt_pivot("EnjoyingFollowPivot", [
        label("Text", "Follow us for new cars and maps.", (0, 70), (540, 60), 28, TEXT, font=BOLD),
        button("CommunityButton", "COMMUNITY", (-130, -10), (230, 64), "ButtonBlue",
               [garage("OpenFacebookFromWindow")]),
        button("NewsButton", "NEWS", (130, -10), (230, 64), "ButtonBlue", [garage("OpenTwitterFromWindow")]),
        button("NoThanksButton", "NO THANKS", (0, -100), (220, 56), "ButtonDark", [garage("DisableEnyingAsk")],
               font_size=20),
    ])
    thanks = prompt_pivot("ThanksForEnjoyingPivot", [
        icon("Check", "IconCheck", (0, 80), (64, 64), color=GREEN),
        label("Text", "Thank you!", (0, 10), (540, 60), 34, TEXT, font=BOLD),
        button("CloseButton", "CLOSE", (0, -86), (220, 64), "ButtonOrange", [garage("DisableEnyingAsk")]),
    ])
    return obj("AskForEnjoying", [stretch("Sprite", color=[0, 0, 0, 0.45], raycast=True), {"type": "Panel"},
                                  alpha_tween(0, 1, 0.4)],
               [ask, yes, no, follow, thanks], active=False,
               comment="The garage's rating prompt chain. Written by tools/maps/make_screens.py.")


def follow_prompt():
    ask = prompt_pivot("AskForFollowingPivot", [
        label("Heading", "Stay in touch", (0, 96), (540, 50), 32, ORANGE, font=BOLD),
        label("Text", "Follow us for new cars and maps.", (0, 40), (540, 50), 24, TEXT),
        button("CommunityButton", "COMMUNITY", (-130, -30), (230, 64), "ButtonBlue",
               [garage("OpenFacebookFromWindowAsk")]),
        button("NewsButton", "NEWS", (130, -30), (230, 64), "ButtonBlue", [garage("OpenTwitterFromWindowAsk")]),
        button("NoThanksButton", "NO THANKS", (0, -110), (220, 52), "ButtonDark", [garage("DisableFollowAsk")],
               font_size=20),
    ], size=(620, 320), active=True)
    thanks = prompt_pivot("ThanksForFollowingPivot", [
        icon("Check", "IconCheck", (0, 80), (64, 64), color=GREEN),
        label("Text", "Thank you!", (0, 10), (540, 60), 34, TEXT, font=BOLD),
        button("CloseButton", "CLOSE", (0, -86), (220, 64), "ButtonOrange", [garage("DisableFollowAsk")]),
    ])
    return obj("AskForFollowing", [stretch("Sprite", color=[0, 0, 0, 0.45], raycast=True), {"type": "Panel"},
                                   alpha_tween(0, 1, 0.4)], [ask, thanks], active=False,
               comment="The garage's follow prompt. Written by tools/maps/make_screens.py.")


def write(rel, tree):
    path = os.path.join(RES, rel)
    files.write_json(path, wire_garage_calls(tree), ensure_ascii=False)
    print(paths.shown(path))


if __name__ == "__main__":
    write("MenuObjects/Maps.json", maps_menu())
    write("MenuObjects/MapsTile.json", map_tile())
    write("MenuObjects/MapsFade.json", maps_fade())
    write("MenuObjects/MapsButton.json", maps_button())
    write("MenuObjects/Settings.json", settings_panel())
    write("MenuObjects/SettingsRating.json", rating_prompt())
    write("MenuObjects/SettingsFollow.json", follow_prompt())
    for m in MAPS:
        write("MapObjects/" + m[0] + ".json", map_definition(*m))
