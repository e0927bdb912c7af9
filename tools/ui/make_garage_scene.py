#!/usr/bin/env python3
"""Writes data/Scenes/MainGarage.json: the garage room, the camera rig, the car's place and the
whole garage UI (1280 x 720 virtual pixels, y up, origin at the screen's centre).

The layout lives here as code so that panels line up and every reference the garage controller
holds is spelled once. Run `python3 tools/ui/make_garage_scene.py` after changing it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vinyls"))
from lib import files, paths  # noqa: E402
from lib.ui import (CYAN, DIM, GOLD, GREY, ORANGE, TEXT, button, card, icon, label, obj,  # noqa: E402,F401
                    round_button, sprite, stretch, tween, widget)
from make_customize_ui import customization_fields  # noqa: E402  (the customisation screen's paths)

OUT = os.path.join(paths.SCENES, "MainGarage.json")

GARAGE = "@/Garage"

# Tween component names and fields of the UI toolkit.
T_ALPHA, T_POS, T_SCALE, T_ROT, T_COLOR = "TweenAlpha", "TweenPosition", "TweenScale", "TweenRotation", "TweenColor"


# ---------------------------------------------------------------- building blocks
def call(method, arg=None, target=GARAGE):
    b = {"target": target, "call": method}
    if arg is not None:
        b["arg"] = arg
    return b


def alpha_tween(frm=0, to=1, duration=0.3, on_finished=None, play_on_enable=False, delay=0):
    # Restarted by the controller; the faders play each time they are shown.
    return tween(T_ALPHA, frm, to, duration, "easeOutQuad", delay=delay, play_on_enable=play_on_enable,
                 on_finished=on_finished)


def pos_tween(frm, to, duration=0.4):
    return tween(T_POS, list(frm) + [0] * (3 - len(frm)), list(to) + [0] * (3 - len(to)), duration, "easeOutCubic")


def scale_tween(frm, to, duration=0.35):
    return tween(T_SCALE, list(frm), list(to), duration, "easeOutBack")


def panel(name, children, active=True, alpha=1, tweens=None, kind=None):
    comps = [stretch(), {"type": "Panel", "alpha": alpha}]
    comps += tweens or []
    return obj(name, comps, children, active=active)


def switch(target):
    return {"type": "PanelSwitch", "target": target}


# ---------------------------------------------------------------- the 3D garage
def camera_rig():
    cam = obj("MyCamera", [
        {"type": "Camera", "fieldOfView": 40, "nearClip": 0.1, "farClip": 200, "clearFlags": 1,
         "backgroundColor": [0.05, 0.055, 0.07, 1]},
        {"type": "BlurEffect", "enabled": False, "blurSize": 6, "iterations": 2},
        {"type": "AmbientOcclusionEffect", "intensity": 0.8, "radius": 0.35},
        {"type": "AudioListener"},
    ], position=[0, 0, -7.4], tag="MainCamera")
    anim = obj("CameraAnimPivot", children=[cam])
    ratio = obj("ScreenRatioPivot", children=[anim])
    rotate = obj("CameraRotatePivot", [{"type": "CameraRotateAround", "degreesPerPixel": 0.25, "minPitch": -6,
                                        "maxPitch": 28}], [ratio])
    return obj("CameraCenter", children=[rotate], position=[-0.55, 1.0, 0.35], rotation=[6, -140, 0])


# ---------------------------------------------------------------- the UI
def top_bar():
    cash = card("CashPill", (-385, -44), (210, 58), anchor=(1, 1), skin="Pill", children=[
        icon("Icon", "IconCash", (-78, 0), (44, 44)),
        label("CashLabel", "0", (14, 0), (140, 44), 30, GOLD)])
    diamonds = card("DiamondPill", (-185, -44), (170, 58), anchor=(1, 1), skin="Pill", children=[
        icon("Icon", "IconDiamond", (-58, 0), (42, 42)),
        label("DiamondLabel", "0", (12, 0), (100, 44), 30, CYAN)])
    market = round_button("MarketButton", "IconMarket", (-56, -44), anchor=(1, 1), size=62,
                          on_click=[call("Showroom.OpenMarket")], skin="ButtonOrange")
    top_left = obj("TopLeftButtons", [stretch()], [
        round_button("ExitButton", "IconExit", (50, -44), anchor=(0, 1), size=62,
                     on_click=[call("MainGarageManager.ExitGameButton")]),
        round_button("SettingsButton", "IconSettings", (124, -44), anchor=(0, 1), size=62,
                     on_click=[call("GarageSettings.OpenSettings")]),
    ])
    back = round_button("BackButton", "IconBack", (50, -44), anchor=(0, 1), size=62,
                        on_click=[call("MainGarageManager.BackButton")], active=False)
    title = obj("Title", [widget(pos=(-60, -44), size=(320, 64), anchor=(0.5, 1))],
                [label("MainTitleLabel", "GARAGE", (0, 0), (320, 60), 40, TEXT, extra=[alpha_tween(0, 1, 0.45)],
                       translate=False)])
    # The hint under the market button, while the bank was never opened.
    advisor = obj("BankAdvisor", [widget(pos=(-170, -136), size=(300, 70), anchor=(1, 1)), {"type": "Panel"},
                                  alpha_tween(0, 1, 0.6)], [
        card("Bubble", (0, 0), (300, 64), skin="PanelDark", children=[
            label("Text", "Cash and diamonds in the BANK", (0, 0), (270, 50), 20, TEXT)]),
        icon("Arrow", "IconUpgrade", (114, 50), (36, 36), color=ORANGE),
    ], active=False)
    return obj("TopBar", [stretch()], [
        obj("Backdrop", [sprite("TopBar", sliced=False, pos=(0, 0), size=(0, 110), anchor=(0, 1), anchor_max=(1, 1),
                                pivot=(0.5, 1))]),
        top_left, back, title, market, cash, diamonds, advisor])


def bar_row(name, caption, y, field):
    return obj(name, [widget(pos=(0, y), size=(330, 36))], [
        label("Caption", caption, (-165, 0), (130, 30), 18, DIM, align=0, anchor=(0.5, 0.5), pivot=(0, 0.5)),
        obj("Back", [sprite("BarBack", sliced=False, pos=(-30, 0), size=(195, 16), pivot=(0, 0.5))]),
        # The bar grows from its left end: the controller scales it along x.
        obj(field, [sprite("BarFill", sliced=False, pos=(-30, 0), size=(195, 16), pivot=(0, 0.5))]),
    ])


def performance_dashboard():
    bars = obj("PerformanceBars", [widget(pos=(0, -20), size=(330, 120))], [
        bar_row("Acceleration", "ACCELERATION", 36, "AccelerationBar"),
        bar_row("Handling", "HANDLING", 0, "HandlingBar"),
        bar_row("Offroad", "OFF-ROAD", -36, "OffroadBar"),
    ])
    return card("PerformanceDashboard", (210, 120), (380, 180), anchor=(0, 0), children=[
        label("Heading", "PERFORMANCE", (0, 62), (330, 30), 20, ORANGE),
        bars])


def first_menu():
    return obj("FirstMenu", [stretch()], [
        button("ShowroomButton", "SHOWROOM", (-170, 250), (280, 76), "ButtonDark", [call("Showroom.OpenCars")],
               anchor=(1, 0), icon_tex="IconCars"),
        button("DriveButton", "DRIVE", (-170, 160), (280, 84), "ButtonOrange", [call("MainGarageManager.DriveButton")],
               anchor=(1, 0), icon_tex="IconDrive", font_size=32),
        round_button("LookButton", "IconLook", (-170, 72), anchor=(1, 0), size=66,
                     on_click=[call("MainGarageManager.LookButton")]),
    ])


def cars_menu():
    # Left of centre, clear of the map button beside the drive button.
    price = card("PriceCard", (-90, 88), (300, 84), anchor=(0.5, 0), children=[
        obj("CashPrice", [widget(size=(280, 60))], [
            icon("Icon", "IconCash", (-100, 0), (46, 46)),
            label("PriceLabel", "0", (18, 0), (190, 50), 36, GOLD)]),
        obj("DiamondPrice", [widget(size=(280, 60))], [
            icon("Icon", "IconDiamond", (-100, 0), (46, 46)),
            label("DiamondPriceLabel", "0", (18, 0), (190, 50), 36, CYAN)], active=False),
    ])
    locked = obj("CarLocked", [widget(pos=(-90, 180), size=(360, 80), anchor=(0.5, 0)), {"type": "Panel"},
                               alpha_tween(0, 1, 0.35)], [
        icon("Lock", "IconLock", (-118, 0), (46, 46)),
        # The purchase itself comes with the showroom's buying screen.
        button("BuyButton", "BUY", (40, 0), (220, 70), "ButtonGreen", [call("Showroom.BuyCar")], font_size=30),
    ], active=False)
    custom = obj("CustomizationButtons", [stretch()], [
        button("UpgradeButton", "UPGRADE", (-170, 330), (280, 70), "ButtonDark", [call("Upgrades.OpenUpgrade")],
               anchor=(1, 0), icon_tex="IconUpgrade"),
        button("CustomizeButton", "CUSTOMIZE", (-170, 250), (280, 70), "ButtonDark", [call("Customization.OpenVisual")],
               anchor=(1, 0), icon_tex="IconPaint"),
        button("PartsButton", "PARTS", (-170, 170), (280, 70), "ButtonDark", [call("Wheels.OpenParts")],
               anchor=(1, 0), icon_tex="IconParts"),
        # Only an owned car can be chosen: the button goes with the owned car's controls.
        button("SelectButton", "SELECT", (-110, 90), (170, 76), "ButtonBlue", [call("Showroom.SelectCarButton")],
               anchor=(1, 0), font_size=24),
    ])
    dashboard = card("CarDashboard", (210, 340), (380, 150), anchor=(0, 0), skin="PanelGlass", children=[
        label("TotalDriveCaption", "TOTAL DRIVE", (-60, 42), (200, 30), 18, DIM, align=0),
        label("TotalDriveLabel", "0", (70, 42), (120, 30), 22, TEXT, align=2),
        label("KMLabel", "KM", (155, 42), (50, 30), 18, DIM, align=0, translate=False),
        label("BestDriftCaption", "BEST DRIFT", (-60, 0), (200, 30), 18, DIM, align=0),
        label("BestDriftLabel", "0", (70, 0), (120, 30), 22, TEXT, align=2),
        label("BestJumpCaption", "BEST JUMP", (-60, -42), (200, 30), 18, DIM, align=0),
        label("BestJumpLabel", "0", (70, -42), (120, 30), 22, TEXT, align=2),
    ])
    return obj("CarsMenu", [stretch()], [
        shop_arrow(round_button("LeftArrowCars", "IconArrowLeft", (460, 0), anchor=(0, 0.5), size=84), "left"),
        shop_arrow(round_button("RightArrowCars", "IconArrowRight", (-360, 0), anchor=(1, 0.5), size=84), "right"),
        price, locked, custom, dashboard,
        button("OpenMapsButton", "DRIVE", (-290, 90), (170, 76), "ButtonOrange", [call("MainGarageManager.OpenMapsButton")],
               anchor=(1, 0), font_size=24),
        round_button("HomeButton", "IconBack", (50, -120), anchor=(0, 1), size=62,
                     on_click=[call("MainGarageManager.OpenFirstMenu")]),
        {"template": "MenuObjects/MapsButton", "name": "MapsButton"},
        {"template": "MenuObjects/ShowroomRewarded", "name": "RewardedVideo"},
    ], active=False)


def drive_menu():
    def mode(name, caption, texture, y, method, skin):
        return button(name, "", (0, y), (320, 150), skin, [call(method)], children=[
            icon("Icon", texture, (-90, 0), (96, 96)),
            label("Caption", caption, (50, 0), (190, 40), 30)])
    # The modes slide in from the right, beside the car seen from behind.
    pivot = obj("DriveModesPivot", [widget(size=(340, 340)), pos_tween((250, 0), (0, 0), 0.45)], [
        mode("FreeModeButton", "FREE ROAM", "IconFreeRoam", 85, "MainGarageManager.FreeModeButton", "ButtonDark"),
        mode("TrafficModeButton", "TRAFFIC", "IconTraffic", -85, "MainGarageManager.TrafficModeButton", "ButtonOrange"),
    ])
    return obj("Drive", [stretch()], [
        obj("DriveModes", [widget(pos=(-200, 10), size=(340, 340), anchor=(1, 0.5))], [
            label("Heading", "CHOOSE YOUR ROAD", (0, 200), (340, 44), 28, TEXT),
            pivot]),
        button("GarageButton", "GARAGE", (-200, 80), (240, 66), "ButtonDark", [call("MainGarageManager.OpenFirstMenu")],
               anchor=(1, 0), icon_tex="IconBack"),
    ], active=False)


def bare_screen(name, title, note):
    # A screen whose controls come with its own part of the garage.
    return panel(name, [
        card("Frame", (-250, 0), (440, 420), anchor=(1, 0.5), children=[
            label("Heading", title, (0, 170), (380, 50), 32, ORANGE),
            label("Note", note, (0, 0), (380, 200), 22, DIM, overflow=3)]),
    ], active=False, tweens=[alpha_tween(0, 1, 0.3)])


def settings_panel():
    def option_row(name, caption, y, options):
        kids = [label("Caption", caption, (-330, 0), (220, 40), 22, DIM, align=0, pivot=(0, 0.5))]
        for i, (bname, text, method) in enumerate(options):
            kids.append(button(bname, text, (-20 + i * 150, 0), (140, 58), "Button", [call(method)] if method else [],
                               font_size=20, color=GREY))
        return obj(name, [widget(pos=(0, y), size=(700, 70))], kids)

    def slider_row(name, caption, y):
        return obj(name, [widget(pos=(0, y), size=(700, 60))], [
            label("Caption", caption, (-330, 0), (240, 40), 22, DIM, align=0, pivot=(0, 0.5)),
            obj("Slider", [sprite("BarBack", sliced=False, pos=(130, 0), size=(380, 20), raycast=True),
                           {"type": "Slider", "value": 0.5, "fill": "@/UIRoot/Settings/Frame/" + name + "/Slider/Fill"}], [
                obj("Fill", [sprite("BarFill", sliced=False, size=(380, 20), fillMethod=1, fillAmount=0.5)])])])

    return panel("Settings", [
        card("Frame", (0, -10), (820, 520), children=[
            label("Heading", "SETTINGS", (0, 215), (500, 50), 36, ORANGE),
            option_row("Units", "DISTANCE", 130, [("KmButton", "KM", "GarageSettings.UseKM"),
                                                  ("MileButton", "MILE", "GarageSettings.UseMile")]),
            option_row("Graphics", "GRAPHICS", 50, [("LowGraphicsButton", "LOW", None),
                                                    ("MediumGraphicsButton", "MEDIUM", None),
                                                    ("HighGraphicsButton", "HIGH", None)]),
            option_row("Controls", "STEERING", -30, [("ArrowsButton", "ARROWS", None),
                                                     ("SteeringButton", "WHEEL", None),
                                                     ("TiltButton", "TILT", None)]),
            slider_row("ViewDistance", "CAMERA DISTANCE", -110),
            slider_row("Volume", "SOUND", -180),
        ])], active=False, tweens=[alpha_tween(0, 1, 0.3)])


def overlays():
    message = panel("Message", [
        obj("MessagePivot", [widget(size=(640, 300)), scale_tween((0.01, 0.01, 0.01), (1, 1, 1))], [
            card("Frame", (0, 0), (640, 300), children=[
                label("MessageLabel", "", (0, 30), (560, 170), 24, TEXT, overflow=3),
                button("OkButton", "OK", (0, -100), (200, 64), "ButtonOrange", [call("MainGarageManager.CloseMessage")])])]),
    ], active=False, tweens=[alpha_tween(1, 0, 0.3, [call("MainGarageManager.DisableMessage")])])
    career = panel("NewCareerCreated", [
        card("Frame", (0, 0), (640, 320), children=[
            label("Heading", "WELCOME TO THE GARAGE", (0, 110), (560, 50), 32, ORANGE),
            label("Text", "Your first car is waiting on the turntable.", (0, 30), (560, 80), 24, TEXT, overflow=3),
            button("OkButton", "LET'S GO", (-120, -100), (220, 64), "ButtonOrange",
                   [call("MainGarageManager.CloseCareerCreatedParent")]),
            button("SkipButton", "SKIP", (120, -100), (200, 64), "ButtonDark",
                   [call("MainGarageManager.DisableCareerCreatedParent")])])], active=False)
    exit_confirm = panel("ExitGameConfirmation", [
        obj("ExitGamePivot", [widget(size=(560, 260)), scale_tween((0.6, 0.6, 1), (1, 1, 1))], [
            card("Frame", (0, 0), (560, 260), children=[
                label("Question", "Leave the garage?", (0, 60), (480, 60), 34, TEXT),
                button("QuitButton", "QUIT", (-120, -60), (200, 64), "ButtonRed", [call("MainGarageManager.ExitGame")]),
                button("StayButton", "STAY", (120, -60), (200, 64), "ButtonDark",
                       [call("PanelSwitch.Hide", target="@/UIRoot/ExitGameConfirmation")])])]),
    ], active=False, tweens=[alpha_tween(0, 1, 0.25)], )
    exit_confirm["components"].append(switch("@/UIRoot/ExitGameConfirmation"))
    look = obj("LookMenu", [stretch()], [
        label("Hint", "DRAG TO LOOK AROUND", (0, 60), (600, 40), 24, DIM, anchor=(0.5, 0)),
        # The way back out of the look mode reads as one.
        round_button("CameraAroundButton", "IconBack", (-70, 70), anchor=(1, 0), size=70, active=False,
                     on_click=[call("MainGarageManager.LeaveLookButton")]),
    ], active=False)
    return [message, career, {"template": "MenuObjects/SettingsRating", "name": "AskForEnjoying"},
            {"template": "MenuObjects/SettingsFollow", "name": "AskForFollowing"}, exit_confirm, look]


def storage_permission():
    """The storage-permission flow: shown only when the game cannot read its own resources."""
    perm = "@/UIRoot/StoragePermission"
    ask = call("CheckPermission.AskPermissionButton", target=perm)
    window = panel("Required", [
        obj("Dim", [stretch("Sprite", texture="UI/White", color=[0.01, 0.015, 0.03, 0.85], raycast=True)]),
        card("Frame", (0, 0), (760, 360), children=[
            label("Heading", "FILE ACCESS", (0, 130), (600, 50), 34, ORANGE),
            obj("Ask", [widget(size=(700, 260))], [
                label("Text", "The game needs access to its files to load your garage.", (0, 40), (680, 80), 24,
                      TEXT),
                button("AllowButton", "ALLOW", (0, -80), (240, 70), "ButtonOrange", [ask]),
            ]),
            obj("Denied", [widget(size=(700, 260))], [
                label("Text", "Without file access the garage cannot open.", (0, 40), (680, 80), 24, TEXT),
                button("AskAgainButton", "ASK AGAIN", (0, -80), (260, 70), "ButtonOrange", [ask]),
            ], active=False),
        ]),
    ], active=False)
    thanks = panel("ThankYou", [
        obj("Dim", [stretch("Sprite", texture="UI/White", color=[0.01, 0.015, 0.03, 0.85], raycast=True)]),
        label("Text", "THANK YOU!", (0, 0), (600, 60), 40, GOLD),
    ], active=False)
    fader = obj("RestartFader", [stretch("Sprite", color=[0, 0, 0, 1], raycast=True)], active=False)
    return obj("StoragePermission", [stretch(), {
        "type": "CheckPermission", "permissionRequiredPanel": perm + "/Required",
        "askPanel": perm + "/Required/Frame/Ask", "deniedPanel": perm + "/Required/Frame/Denied",
        "thankYouPanel": perm + "/ThankYou", "restartFader": perm + "/RestartFader",
        "mainButtons": "@/UIRoot/MainMenu/MainButtons", "topBar": "@/UIRoot/TopBar"}], [window, thanks, fader])


def faders():
    black = [0, 0, 0, 1]
    return [
        obj("FadeStart", [stretch("Sprite", color=black, raycast=False), {"type": "Panel"},
                          alpha_tween(1, 0, 0.8, [call("PanelSwitch.Hide", target="@/UIRoot/FadeStart")],
                                      play_on_enable=True),
                          switch("@/UIRoot/FadeStart")]),
        obj("FadeLoading", [stretch("Sprite", color=black, raycast=False), {"type": "Panel"},
                            alpha_tween(1, 0, 0.6, [call("PanelSwitch.Hide", target="@/UIRoot/FadeLoading")],
                                        play_on_enable=True, delay=0.2),
                            switch("@/UIRoot/FadeLoading")],
            [label("Loading", "LOADING", (-60, 50), (300, 40), 24, DIM, anchor=(1, 0))], active=False),
        {"template": "MenuObjects/MapsFade", "name": "NextFade"},
        obj("FadeClose", [stretch("Sprite", color=black, raycast=True), {"type": "Panel"}, alpha_tween(0, 1, 0.3)],
            active=False),
    ]


def ui_root():
    main_buttons = obj("MainButtons", [stretch(), {"type": "Panel"}, alpha_tween(1, 0, 0.4)], [
        obj("MainButtonsPivot", [stretch()], [
            obj("SelectCar", [stretch()], [performance_dashboard(), first_menu(), cars_menu()]),
            drive_menu(),
        ])])
    main_menu = obj("MainMenu", [stretch()], [
        main_buttons,
        {"template": "MenuObjects/UpgradeScreen", "name": "Upgrade"},
        {"template": "MenuObjects/Visual", "name": "Visual"},
        {"template": "MenuObjects/Parts", "name": "Parts"},
        {"template": "MenuObjects/Maps", "name": "MapsMenu"},
    ])
    children = [
        obj("RenderedTexture", [stretch("TextureView", raycast=False)], active=False),
        obj("Vignette", [stretch("Sprite", texture="UI/Vignette", raycast=False, color=[1, 1, 1, 0.85])]),
        main_menu,
        # Under the top bar, so that the bar's back arrow closes it.
        {"template": "MenuObjects/Settings", "name": "Settings"},
        top_bar(),
        {"template": "MenuObjects/ShowroomOverlays", "name": "ShowroomOverlays"},
        {"template": "MenuObjects/BuyConfirmation", "name": "BuyConfirmation"},
    ] + overlays() + faders() + [storage_permission()]
    return obj("UIRoot", [{"type": "UIRoot", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}], children)


# ---------------------------------------------------------------- the controller
def map_and_settings_fields(ui, mp, st):
    enjoy, follow = ui + "/AskForEnjoying", ui + "/AskForFollowing"
    return {
        "mapScroll": mp + "/MapScroll", "mapMenuObject": "MenuObjects/MapsTile",
        "mapMenuPivot": mp + "/MapScroll/Grid/MapMenuPivot", "leftMapArrow": mp + "/LeftMapArrow",
        "rightMapArrow": mp + "/RightMapArrow", "nextMapButton": mp + "/NextMapButton", "nextFade": ui + "/NextFade",
        "mapUnlockedParent": mp + "/MapUnlocked", "mapUnlockedPivot": mp + "/MapUnlocked/Pivot",
        "mapUnlockedBackground": mp + "/MapUnlocked/Background", "mapUnlockedVortex": mp + "/MapUnlocked/Vortex",
        "cameraViewDistanceSlider": st + "/ViewDistance/Slider", "audioVolumeSlider": st + "/Volume/Slider",
        "enyingPivot": enjoy + "/EnjoyingPivot", "notEnyingPivot": enjoy + "/NotEnjoyingPivot",
        "enyingFollowPivot": enjoy + "/EnjoyingFollowPivot", "thanksForEnyingPivot": enjoy + "/ThanksForEnjoyingPivot",
        "askForFollowingParent": follow, "askForFollowingPivot": follow + "/AskForFollowingPivot",
        "thanksForFollowingPivot": follow + "/ThanksForFollowingPivot",
    }


def shop_arrow(arrow, side):
    # The showroom arrows step through the cars through their own component.
    arrow["components"].append({"type": "CarShopArrowsButton", "mg": GARAGE, side: True})
    # A panel fades the arrow's icon with it when it is off at the end of the list.
    arrow["components"].append({"type": "Panel"})
    return arrow


def showroom_fields(ui, cm, up):
    bc, ov = ui + "/BuyConfirmation", ui + "/ShowroomOverlays"
    fr = bc + "/BuyConfirmationPivot/Frame"
    f = {
        "buyConfirmationParent": bc, "buyConfirmationPivot": bc + "/BuyConfirmationPivot",
        "cashPriceConfirmationParent": fr + "/CashPrice", "buyPriceLabel": fr + "/CashPrice/BuyPriceLabel",
        "buyBankLabel": fr + "/CashPrice/BuyBankLabel", "diamondPriceConfirmationParent": fr + "/DiamondPrice",
        "diamondConfirmPriceLabel": fr + "/DiamondPrice/DiamondConfirmPriceLabel",
        "diamondConfirmBankLabel": fr + "/DiamondPrice/DiamondConfirmBankLabel",
        "purchasedCarParent": ov + "/PurchasedCar", "purchasedCarPivot": ov + "/PurchasedCar/PurchasedCarPivot",
        "purchasedBackground": ov + "/PurchasedCar/PurchasedBackground",
        "purchasedCarVortex": ov + "/PurchasedCar/PurchasedCarVortex",
        "rewardAdSuccesParent": ov + "/RewardAdSucces", "adLoadingParent": ov + "/AdLoading",
        "rewardedVideoButton": cm + "/RewardedVideo",
        "effectAudioSource": ov, "clickAudioSource": ov + "/ClickSound",
        "carPurchasedClip": "Audios/CoinPickup", "upgradeClip": "Audios/GeneralClick",
        "installPartClips": ["Audios/GearShift", "Audios/NitroWhoosh"],
        "upgradeEffectParent": up + "/UpgradeEffect", "upgradeEffectArrow": up + "/UpgradeEffect/Arrow",
    }
    for line in ["engine", "turbo", "tires", "transmission", "nitro", "suspension"]:
        row = up + "/Lines/" + line.title()
        f.update({line + "LevelLabel": row + "/LevelLabel", line + "PriceLabel": row + "/PriceLabel",
                  line + "MaxObject": row + "/MaxBadge", line + "Button": row + "/BuyButton",
                  line + "FillCircle": row + "/Ring/FillCircle"})
    return f


# The garage object's screens, each a component of its own beside MainGarageManager, and the
# fields of the controller's data that each of them holds.
SCREEN_FIELDS = {
    "Showroom": {
        "accelerationBar", "handlingBar", "offroadBar", "settingsButton", "openMarketButton", "rightArrowCars",
        "leftArrowCars", "rightArrow", "leftArrow", "openMapsButton", "priceLabel", "diamondPriceLabel",
        "cashPriceParent", "diamondPriceParent", "carLockedParent", "customizationButtonsParent",
        "carDashboardParent", "buyConfirmationParent", "buyConfirmationPivot", "cashPriceConfirmationParent",
        "buyPriceLabel", "buyBankLabel", "diamondPriceConfirmationParent", "diamondConfirmPriceLabel",
        "diamondConfirmBankLabel", "purchasedCarParent", "purchasedCarPivot", "purchasedBackground",
        "purchasedCarVortex", "rewardAdSuccesParent", "adLoadingParent", "rewardedVideoButton", "carPurchasedClip"
    },
    "Upgrades": {
        "upgradeClip", "upgradeEffectParent", "upgradeEffectArrow", "engineLevelLabel", "enginePriceLabel",
        "engineMaxObject", "engineButton", "engineFillCircle", "turboLevelLabel", "turboPriceLabel",
        "turboMaxObject", "turboButton", "turboFillCircle", "tiresLevelLabel", "tiresPriceLabel", "tiresMaxObject",
        "tiresButton", "tiresFillCircle", "transmissionLevelLabel", "transmissionPriceLabel",
        "transmissionMaxObject", "transmissionButton", "transmissionFillCircle", "nitroLevelLabel",
        "nitroPriceLabel", "nitroMaxObject", "nitroButton", "nitroFillCircle", "suspensionLevelLabel",
        "suspensionPriceLabel", "suspensionMaxObject", "suspensionButton", "suspensionFillCircle"
    },
    "Customization": {
        "customizationPanel", "normalCustomizationParent", "paintedSprite", "installedSprite", "colorSetterParent",
        "tuningColorSetter", "customizationCostParent", "customizationCostLabel", "customizationNameLabel",
        "softnessSlider", "softnessPercentage", "tintSlider", "transparencyPercentage", "metalSelectorParent",
        "installButton", "installTextLabel", "selectorDotsParent", "partSelectorDots", "selectorUpArrow",
        "selectorDownArrow", "selectorDot", "visualButtonsPivot", "paintButtonsParent", "paintButtonsPivot",
        "vinylButtonsParent", "vinylButtonsPivot", "metalButtonsParent", "metalButtonsPivot", "allVisualButtons",
        "allPaintButtons", "allVinylButtons", "allMetalButtons", "visualSelectorClip", "bodyPartsSelectorClip",
        "visualPaintClip"
    },
    "Wheels": {
        "rimSizeSetterParent", "rimSizeBar", "largerRimButton", "smallerRimButton", "tuningStanceParent",
        "tuningStanceSetter", "camberPercentage", "heightPercentage"
    },
    "MapList": {
        "mapScroll", "mapMenuObject", "mapMenuPivot", "leftMapArrow", "rightMapArrow", "nextMapButton", "nextFade",
        "mapUnlockedParent", "mapUnlockedPivot", "mapUnlockedBackground", "mapUnlockedVortex"
    },
    "GarageSettings": {
        "askForEnyingParent", "askForEnyingPivot", "KMLabels", "kmButton", "mileButton", "englishButton",
        "chineseButton", "lowGraphicsButton",
        "mediumGraphicsButton", "highGraphicsButton", "arrowsActivateButton", "steeringactivateButton",
        "tiltActivateButton", "cameraViewDistanceSlider", "audioVolumeSlider", "enyingPivot", "notEnyingPivot",
        "enyingFollowPivot", "thanksForEnyingPivot", "askForFollowingParent", "askForFollowingPivot",
        "thanksForFollowingPivot"
    },
}


def controller():
    ui = "@/UIRoot"
    mm = ui + "/MainMenu"
    mb = mm + "/MainButtons/MainButtonsPivot"
    sc = mb + "/SelectCar"
    cm = sc + "/CarsMenu"
    vis = mm + "/Visual"
    st = ui + "/Settings/Frame"
    top = ui + "/TopBar"
    bars = sc + "/PerformanceDashboard/PerformanceBars"

    def kids(path, names):
        return [path + "/" + n for n in names]

    fields = {
        "myCamera": "@/CameraCenter/CameraRotatePivot/ScreenRatioPivot/CameraAnimPivot/MyCamera",
        "mainCamera": "@/CameraCenter/CameraRotatePivot/ScreenRatioPivot/CameraAnimPivot/MyCamera",
        "cameraCenter": "@/CameraCenter",
        "cameraRotatePivot": "@/CameraCenter/CameraRotatePivot",
        "cameraRotateAround": "@/CameraCenter/CameraRotatePivot",
        "screenRatioPivot": "@/CameraCenter/CameraRotatePivot/ScreenRatioPivot",
        "cameraAnimPivot": "@/CameraCenter/CameraRotatePivot/ScreenRatioPivot/CameraAnimPivot",
        "blurEffect": "@/CameraCenter/CameraRotatePivot/ScreenRatioPivot/CameraAnimPivot/MyCamera",
        "directionalLight": "@/GarageRoom/Sun",
        "garageSky": "@/Sky",
        "carPosition": "@/CarPosition",
        "uiRootObject": ui,
        "mainMenuParent": mm,
        "mainButtonsParent": mm + "/MainButtons",
        "mainButtonsPivot": mb,
        "selectCarParent": sc,
        "firstMenuParent": sc + "/FirstMenu",
        "carsMenuParent": cm,
        "driveParent": mb + "/Drive",
        "driveModesPivot": mb + "/Drive/DriveModes/DriveModesPivot",
        "performanceDashboardParent": sc + "/PerformanceDashboard",
        "performanceBarsParent": bars,
        "accelerationBar": bars + "/Acceleration/AccelerationBar",
        "handlingBar": bars + "/Handling/HandlingBar",
        "offroadBar": bars + "/Offroad/OffroadBar",
        "upgradeParent": mm + "/Upgrade",
        "visualParent": vis,
        "partsParent": mm + "/Parts",
        "mapsMenuParent": mm + "/MapsMenu",
        "settingsParent": ui + "/Settings",
        "topLeftButtonsParent": top + "/TopLeftButtons",
        "backButtonObject": top + "/BackButton",
        "settingsButton": top + "/TopLeftButtons/SettingsButton",
        "openMarketButton": top + "/MarketButton",
        "bankAdvisorParent": top + "/BankAdvisor",
        "mainTitleLabel": top + "/Title/MainTitleLabel",
        "cashLabel": top + "/CashPill/CashLabel",
        "diamondLabel": top + "/DiamondPill/DiamondLabel",
        "lookMenuParent": ui + "/LookMenu",
        "cameraAroundButton": ui + "/LookMenu/CameraAroundButton",
        "cameraRotateButton": sc + "/FirstMenu/LookButton",
        "askForEnyingParent": ui + "/AskForEnjoying",
        "askForEnyingPivot": ui + "/AskForEnjoying/AskForEnjoyingPivot",
        "messageParent": ui + "/Message",
        "messagePivot": ui + "/Message/MessagePivot",
        "messageLabel": ui + "/Message/MessagePivot/Frame/MessageLabel",
        "newCareerCreatedParent": ui + "/NewCareerCreated",
        "exitGameConfirmation": ui + "/ExitGameConfirmation",
        "exitGamePivot": ui + "/ExitGameConfirmation/ExitGamePivot",
        "fadeStart": ui + "/FadeStart",
        "fadeLoading": ui + "/FadeLoading",
        "fadeClose": ui + "/FadeClose",
        "renderedTextureObject": ui + "/RenderedTexture",
        # Showroom.
        "rightArrowCars": cm + "/RightArrowCars",
        "leftArrowCars": cm + "/LeftArrowCars",
        "rightArrow": vis + "/RightArrow",
        "leftArrow": vis + "/LeftArrow",
        "openMapsButton": cm + "/OpenMapsButton",
        "priceLabel": cm + "/PriceCard/CashPrice/PriceLabel",
        "diamondPriceLabel": cm + "/PriceCard/DiamondPrice/DiamondPriceLabel",
        "cashPriceParent": cm + "/PriceCard/CashPrice",
        "diamondPriceParent": cm + "/PriceCard/DiamondPrice",
        "carLockedParent": cm + "/CarLocked",
        "customizationButtonsParent": cm + "/CustomizationButtons",
        "carDashboardParent": cm + "/CarDashboard",
        "totalDriveLabel": cm + "/CarDashboard/TotalDriveLabel",
        "bestDriftLabel": cm + "/CarDashboard/BestDriftLabel",
        "bestJumpLabel": cm + "/CarDashboard/BestJumpLabel",
        "KMLabels": [cm + "/CarDashboard/KMLabel"],
        # Customisation screen (its template: tools/vinyls/make_customize_ui.py).
        **customization_fields(vis),
        # Settings.
        "kmButton": st + "/Units/KmButton",
        "mileButton": st + "/Units/MileButton",
        "englishButton": st + "/Language/EnglishButton",
        "chineseButton": st + "/Language/ChineseButton",
        "lowGraphicsButton": st + "/Graphics/LowGraphicsButton",
        "mediumGraphicsButton": st + "/Graphics/MediumGraphicsButton",
        "highGraphicsButton": st + "/Graphics/HighGraphicsButton",
        "arrowsActivateButton": st + "/Controls/ArrowsButton",
        "steeringactivateButton": st + "/Controls/SteeringButton",
        "tiltActivateButton": st + "/Controls/TiltButton",
        "activeButtonColor": ORANGE,
        "deactiveButtonColor": GREY,
        # Map list and the rest of the settings (their templates: tools/maps/make_screens.py).
        **map_and_settings_fields(ui, mm + "/MapsMenu", st),
        # Showroom purchase, upgrades and their sounds (templates: tools/showroom/make_showroom_ui.py).
        **showroom_fields(ui, cm, mm + "/Upgrade"),
        # Sound.
        "backgroundMusicSource": "@/Garage",
        "loop": "Audios/Music/GarageLoop",
    }
    intro = os.path.join(paths.REPO_RESOURCES, "Audios", "Music", "GarageIntro.wav")
    if os.path.exists(intro):
        fields["intro"] = "Audios/Music/GarageIntro"
    screens = [{"type": name, **{k: v for k, v in fields.items() if k in names}} for name, names in SCREEN_FIELDS.items()]
    held = set().union(*SCREEN_FIELDS.values())
    comp = {"type": "MainGarageManager", **{k: v for k, v in fields.items() if k not in held}}
    return obj("Garage", [comp, *screens, {"type": "AudioSource", "volume": 0.6, "loop": True}])


def scene():
    return {"objects": [
        # The first scene of a run chooses the display language (English unless the launch says so).
        obj("LanguageManager", [{"type": "LanguageManager", "initLanguage": 1}]),
        obj("Sky", [{"type": "Sky", "hour": 12, "sun": "@/GarageRoom/Sun"}]),
        {"template": "MenuObjects/GarageRoom", "name": "GarageRoom"},
        obj("CarPosition", position=[0, 0.16, 0]),
        camera_rig(),
        ui_root(),
        controller(),
    ]}


if __name__ == "__main__":
    files.write_json(OUT, scene(), ensure_ascii=False, newline=False)
    # What the storage-permission check reads: present whenever the game's files can be read.
    files.write_json(os.path.join(paths.RESOURCES, "Misc", "TestObject.json"),
                     {"name": "TestObject", "comment": "Read by the garage to find whether its files can be read."})
    print(paths.shown(OUT))
