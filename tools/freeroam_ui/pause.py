"""The pause menu: a general tab (the drive's distances, the driving aids, gearbox and units) and
a settings tab (steering set, the three sensitivities, camera distance, interface size, volume,
display language, traffic density),
with resume, restart and back-to-garage. Also the car-condition effects the menu's operations
copy onto the car, the effect and click sound sources, and the fade before a scene change."""
from _ui import (GREY, DIM, ORANGE, WHITE, button, call, group, label, obj, sprite, tween_alpha, widget)

MC = "@/MenuController"
P = "@/UIRoot/Pause"
GREEN = [0.2, 0.78, 0.35, 1]
RED = [0.9, 0.25, 0.2, 1]




def _m(target):
    """A binding to a "Component.Operation" of the controller's object."""
    return [call(MC, target)]


def _toggle(name, caption, y, method, on_name, off_name, on_text="ON", off_text="OFF"):
    """A row with the aid's name, its button and the on/off indicators the controller shows."""
    return obj(name, [widget("Widget", pos=(0, y), size=(380, 56), raycast=False)], [
        label("Caption", caption, pos=(-180, 0), size=(200, 40), font=22, color=DIM, align=0, pivot=(0, 0.5)),
        button(name + "Button", "", (110, 0), (150, 50), color=GREY, on_click=_m(method), children=[
            label(on_name, on_text, size=(150, 50), font=22, color=GREEN, active=False),
            label(off_name, off_text, size=(150, 50), font=22, color=[1.0, 0.45, 0.4, 1])]),
    ])


def _choice_row(name, caption, y, options, x0=-60, width=130, height=50):
    kids = [label("Caption", caption, pos=(-180, 0), size=(200, 40), font=22, color=DIM, align=0, pivot=(0, 0.5))]
    for i, (bname, text, method) in enumerate(options):
        kids.append(button(bname, text, (x0 + i * (width + 12), 0), (width, height), color=GREY, on_click=_m(method),
                           font=20))
    return obj(name, [widget("Widget", pos=(0, y), size=(380, 56), raycast=False)], kids)


def _stat(name, caption, y):
    return obj(name, [widget("Widget", pos=(0, y), size=(380, 60), raycast=False)], [
        label("Caption", caption, pos=(-180, 0), size=(200, 40), font=22, color=DIM, align=0, pivot=(0, 0.5)),
        label("Value", "0.00", pos=(120, 0), size=(160, 44), font=32, color=WHITE, align=2, pivot=(1, 0.5)),
        label("Unit", "KM", pos=(130, 0), size=(60, 40), font=20, color=ORANGE, align=0, pivot=(0, 0.5),
              translate=False),
    ])


def _slider(name, caption, y, method, slider_path):
    return obj(name, [widget("Widget", pos=(0, y), size=(760, 56), raycast=False)], [
        label("Caption", caption, pos=(-370, 0), size=(300, 40), font=22, color=DIM, align=0, pivot=(0, 0.5)),
        obj("Slider", [widget("Sprite", pos=(120, 0), size=(420, 20), color=[1, 1, 1, 0.9], texture="UI/BarBack",
                              raycastTarget=True),
                       {"type": "Slider", "value": 0.5, "fill": slider_path + "/Fill", "thumb": slider_path + "/Knob",
                        "onValueChanged": _m(method)}], [
            obj("Fill", [widget("Sprite", size=(420, 20), color=ORANGE, texture="UI/BarFill", raycastTarget=False,
                                fillMethod=1, fillAmount=0.5)]),
            obj("Knob", [widget("Sprite", size=(34, 34), color=WHITE, texture="UI/ButtonRound", raycastTarget=False)]),
        ]),
    ])


def _general():
    stats = group("Distances", [
        label("Heading", "THIS DRIVE", pos=(0, 150), size=(380, 40), font=24, color=ORANGE),
        _stat("Driven", "DRIVEN", 95),
        _stat("Drifted", "DRIFTED", 40),
        _stat("Jumped", "JUMPED", -15),
        _choice_row("Units", "UNITS", -90, [("KmButton", "KM", "DrivePause.UseKM"), ("MileButton", "MILE", "DrivePause.UseMile")],
                    x0=20, width=120),
        # The dented body is mended here, free, as the repair pickups do on the road.
        _choice_row("Repair", "BODY", -160, [("RepairButton", "REPAIR", "DrivePause.RepairButton")], x0=20,
                    width=252),
    ], pos=(-200, 0), size=(400, 360), anchor=(0.5, 0.5), anchor_max=(0.5, 0.5))
    aids = group("Aids", [
        label("Heading", "DRIVING AIDS", pos=(0, 150), size=(380, 40), font=24, color=ORANGE),
        _toggle("HeadLights", "HEADLIGHTS", 95, "DrivePause.HeadLightsButton", "HeadLightsOn", "HeadLightsOff"),
        _toggle("Abs", "ABS", 40, "DrivePause.AbsButton", "AbsOn", "AbsOff"),
        _toggle("Esp", "ESP", -15, "DrivePause.EspButton", "EspOn", "EspOff"),
        _toggle("DriftGrip", "HANDLING", -70, "DrivePause.DriftGripButton", "Drift", "Grip", on_text="DRIFT", off_text="GRIP"),
        _choice_row("Gearbox", "GEARBOX", -125, [("AutomaticButton", "AUTO", "DrivePause.AutomaticShiftingButton"),
                                                 ("ManualButton", "MANUAL", "DrivePause.ManualShiftingButton")],
                    x0=10, width=110),
        _toggle("Ghost", "TRIAL GHOST", -180, "CheckpointCourses.GhostButton", "GhostOn", "GhostOff"),
    ], pos=(220, 0), size=(400, 360), anchor=(0.5, 0.5), anchor_max=(0.5, 0.5))
    return group("General", [stats, aids], pos=(0, 10), size=(880, 360), anchor=(0.5, 0.5), anchor_max=(0.5, 0.5))


def _settings():
    s = P + "/Frame/Settings/"
    rows = [
        _choice_row("Steering", "STEERING", 170, [("ArrowsActivateButton", "ARROWS", "DrivePause.ActivateArrowsController"),
                                                 ("SteeringActivateButton", "WHEEL", "DrivePause.ActivateSteeringController"),
                                                 ("TiltActivateButton", "TILT", "DrivePause.ActivateTiltController")],
                    x0=-140, width=140, height=36),
        _slider("Arrows", "ARROW SENSITIVITY", 127, "DrivePause.SetArrowSensitivity", s + "Arrows/Slider"),
        _slider("Wheel", "WHEEL SENSITIVITY", 84, "DrivePause.SetSteeringWheelSensitivity", s + "Wheel/Slider"),
        _slider("Tilt", "TILT SENSITIVITY", 41, "DrivePause.SetTiltSensitivity", s + "Tilt/Slider"),
        _slider("View", "CAMERA DISTANCE", -2, "DrivePause.SetCameraViewDistance", s + "View/Slider"),
        _slider("GuiSize", "CONTROLS SIZE", -45, "DrivePause.SetGuiSizeValue", s + "GuiSize/Slider"),
        _slider("Volume", "MUSIC", -88, "DrivePause.SetAudioVolume", s + "Volume/Slider"),
        # The rows are 43 apart, so their buttons are 36 high. Each language names itself, so a player lost in the other one still finds theirs.
        _choice_row("Language", "LANGUAGE", -131, [("EnglishButton", "ENGLISH", "DrivePause.UseEnglish"),
                                                   ("ChineseButton", "中文", "DrivePause.UseChinese")],
                    x0=-140, width=140, height=36),
        _choice_row("Traffic", "TRAFFIC", -174, [("TrafficLowButton", "LOW", "DrivePause.TrafficLow"),
                                                 ("TrafficNormalButton", "NORMAL", "DrivePause.TrafficNormal"),
                                                 ("TrafficHighButton", "HIGH", "DrivePause.TrafficHigh")],
                    x0=-140, width=140, height=36),
    ]
    # The steering row's buttons sit further right than the aids'.
    for row in (rows[0], rows[7], rows[8]):
        row["children"][0]["components"][0]["position"] = [-380, 0]
        row["components"][0]["size"] = [760, 56]
    # The language buttons' captions stay as they are in either language.
    for b in rows[7]["children"][1:]:
        for k in b.get("children", []):
            k["components"] = [c for c in k["components"] if c.get("type") != "LanguageUILabelComponent"]
    return group("Settings", rows, active=False, pos=(0, 10), size=(880, 380), anchor=(0.5, 0.5),
                 anchor_max=(0.5, 0.5))


def _tabs():
    def tab(name, caption, x, method, marker_active):
        return button(name, caption, (x, 0), (220, 54), color=[0.18, 0.2, 0.25, 1], on_click=_m(method), font=24,
                      children=[sprite(name + "Marker", pos=(0, -30), size=(200, 6), color=ORANGE,
                                       active=marker_active)])
    return group("Tabs", [tab("GeneralTab", "GENERAL", -120, "DrivePause.OpenPauseGeneral", True),
                          tab("SettingsTab", "SETTINGS", 120, "DrivePause.OpenPauseSettings", False)],
                 pos=(0, 235), size=(500, 60), anchor=(0.5, 0.5), anchor_max=(0.5, 0.5))


def _exits():
    return group("Exits", [
        button("ResumeButton", "RESUME", (220, 0), (220, 64), color=ORANGE, on_click=_m("MenuController.PlayGame")),
        button("RestartButton", "RESTART", (0, 0), (200, 64), color=GREY, on_click=_m("DrivePause.RestartGameButton")),
        button("GarageButton", "GARAGE", (-220, 0), (200, 64), color=GREY, on_click=_m("DrivePause.BackToGarageButton")),
        # The challenge form: in a challenge the middle button leaves it instead of restarting the drive.
        button("LeaveChallengeButton", "LEAVE", (0, 0), (200, 64), color=[0.55, 0.16, 0.14, 1], active=False,
               on_click=_m("MenuController.PlayGame") + _m("ChallengeFlow.LeaveButton")),
    ], pos=(0, -238), size=(700, 70), anchor=(0.5, 0.5), anchor_max=(0.5, 0.5))


def _pause():
    frame = obj("Frame", [widget("Sprite", size=(920, 560), color=[0.07, 0.08, 0.1, 0.94], texture="UI/PanelDark",
                                 raycastTarget=True)],
                [label("Title", "PAUSED", pos=(-350, 232), size=(400, 60), font=44, color=WHITE),
                 # The market from the pause menu; it closes back to the menu.
                 button("PauseMarketButton", None, (400, 232), (70, 70), color=[0.2, 0.22, 0.26, 0.9],
                        on_click=_m("FreeroamMarket.OpenMarket"),
                        children=[sprite("Icon", size=(40, 40), texture="UI/IconMarket")]),
                 _tabs(), _general(), _settings(), _exits()])
    shade = obj("Shade", [widget("Sprite", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), color=[0, 0, 0, 0.45],
                                 raycastTarget=True)])
    return obj("Pause", [widget("Widget", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), raycast=False),
                         {"type": "Panel"}, tween_alpha(0, 1, 0.25, easing="easeOutQuad")],
               [shade, frame], active=False)


def _condition_effects():
    """Pickup confirmations shown over the HUD."""
    def flash(name, text, color):
        return obj(name, [widget("Widget", pos=(0, 60), size=(600, 70), raycast=False), {"type": "Panel"},
                          tween_alpha(1, 0, 1.5, easing="easeInQuad", delay=0.8, real_time=False)],
                   [label("Text", text, size=(600, 70), font=40, color=color)], active=False)
    return [flash("TyreCollected", "NEW TYRES", [0.45, 0.85, 1.0, 1]),
            flash("Repaired", "REPAIRED", [0.4, 0.95, 0.5, 1]),
            # The cinematic views change spot behind a fade to black.
            obj("CinematicFade", [widget("Sprite", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), color=[0, 0, 0, 1],
                                         raycastTarget=False), {"type": "Panel"},
                                  tween_alpha(0, 1, 1.0, easing="easeInQuad",
                                              on_finished=[call(MC, "DriveCameras.DisableCinematicFade")])],
                active=False),
            obj("SceneLoadFader", [widget("Sprite", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), color=[0, 0, 0, 1],
                                          raycastTarget=True), {"type": "Panel"},
                                   tween_alpha(0, 1, 0.3, easing="easeInQuad")], active=False)]


def _effect_objects():
    """Originals the car-condition operations copy onto the car; kept inactive at the scene root."""
    sparks = obj("RimSparkle", [{"type": "ParticleSystem", "playOnAwake": True, "looping": True, "emissionEnabled": True,
                                 "rateOverTime": 60.0, "startLifetime": 0.35, "startSpeed": 6.0, "startSize": 0.06,
                                 "startColor": [1.0, 0.8, 0.3, 1], "endColor": [1.0, 0.3, 0.05, 0], "gravity": 1.0,
                                 "direction": [0, 1, -1], "spread": 50.0, "worldSpace": True, "maxParticles": 80,
                                 "material": "Misc/TyreSmoke"}], active=False)
    burst = obj("TireExplode", [{"type": "ParticleSystem", "playOnAwake": False, "looping": False, "emissionEnabled": True,
                                 "rateOverTime": 60.0, "startLifetime": 1.2, "startSpeed": 3.0,
                                 "startSize": 0.5, "endSizeMultiplier": 3.0, "startColor": [0.25, 0.25, 0.25, 0.8],
                                 "endColor": [0.4, 0.4, 0.4, 0], "direction": [0, 1, 0], "spread": 80.0,
                                 "worldSpace": True, "maxParticles": 60, "material": "Misc/TyreSmoke"}], active=False)
    rim = obj("RimOuter", [{"type": "MeshRenderer", "mesh": "Primitives/Cylinder", "materials": ["CarMaterials/brake_disc"]}],
              rotation=[0, 0, 90], scale=[0.62, 0.06, 0.62], active=False)
    effects = obj("ConditionEffects", [], [sparks, burst, rim], active=False)
    # The effect sounds play on the scene's EffectSound (placed by the pickups).
    click = obj("ClickSound", [{"type": "AudioSource", "volume": 0.7}])
    return [effects, click]


def build(ctx):
    f = P + "/Frame/"
    g = f + "General/"
    s = f + "Settings/"
    fields = {
        "MenuController": {
            "pauseParent": P,
            "arrowSensitivitySlider": s + "Arrows/Slider",
            "steeringWheelSensitivitySlider": s + "Wheel/Slider",
            "tiltSensitivitySlider": s + "Tilt/Slider",
            "arrowsActivateButton": s + "Steering/ArrowsActivateButton",
            "steeringactivateButton": s + "Steering/SteeringActivateButton",
            "tiltActivateButton": s + "Steering/TiltActivateButton",
            "controllerActivatedColor": ORANGE,
            "controllerDefaultColor": GREY,
        },
        "DrivePause": {
            "pauseGeneralParent": f + "General",
            "pauseSettingsParent": f + "Settings",
            "pauseGeneralTab": f + "Tabs/GeneralTab/GeneralTabMarker",
            "pauseSettingsTab": f + "Tabs/SettingsTab/SettingsTabMarker",
            "audioVolumeSlider": s + "Volume/Slider",
            "cameraViewDistanceSlider": s + "View/Slider",
            "guiSizeSlider": s + "GuiSize/Slider",
            "pauseDriveLabel": g + "Distances/Driven/Value",
            "pauseDriftLabel": g + "Distances/Drifted/Value",
            "pauseJumpLabel": g + "Distances/Jumped/Value",
            "distanceUnitLabels": [g + "Distances/Driven/Unit", g + "Distances/Drifted/Unit", g + "Distances/Jumped/Unit"],
            "speedUnitLabels": ["@/UIRoot/GamePlay/Speedometer/UnitLabel"],
            "kmButton": g + "Distances/Units/KmButton",
            "mileButton": g + "Distances/Units/MileButton",
            "automaticShiftingButton": g + "Aids/Gearbox/AutomaticButton",
            "manualShiftingButton": g + "Aids/Gearbox/ManualButton",
            "headLightsButton": g + "Aids/HeadLights/HeadLightsButton",
            "englishButton": s + "Language/EnglishButton",
            "chineseButton": s + "Language/ChineseButton",
            "trafficLowButton": s + "Traffic/TrafficLowButton",
            "trafficNormalButton": s + "Traffic/TrafficNormalButton",
            "trafficHighButton": s + "Traffic/TrafficHighButton",
            "headLightsOnIndicator": g + "Aids/HeadLights/HeadLightsButton/HeadLightsOn",
            "headLightsOffIndicator": g + "Aids/HeadLights/HeadLightsButton/HeadLightsOff",
            "absOnIndicator": g + "Aids/Abs/AbsButton/AbsOn",
            "absOffIndicator": g + "Aids/Abs/AbsButton/AbsOff",
            "espOnIndicator": g + "Aids/Esp/EspButton/EspOn",
            "espOffIndicator": g + "Aids/Esp/EspButton/EspOff",
            "driftIndicator": g + "Aids/DriftGrip/DriftGripButton/Drift",
            "gripIndicator": g + "Aids/DriftGrip/DriftGripButton/Grip",
            "sceneLoadFader": "@/UIRoot/SceneLoadFader",
            # The challenge's panels draw after the menu: the offer would open its bet while paused,
            # and a run's dashboard and buttons would cover the menu. Resuming shows them again.
            "pauseHiddenPanels": ["@/UIRoot/" + n for n in (
                "EventTrigger", "StarterWait", "ExtraTime", "EventLoading", "LeaveEventButton", "TimeTrialDashboard",
                "ParkourDashboard", "StreetShowDashboard", "DriftExtremeDashboard", "WrongWay", "ReturnParkourAdvisor",
                "ExtraTimeTrialButton", "ExtraTimeSmashButton", "NextCheckpointParkourButton", "ReturnParkourButton",
                "FastEventInfo")],
            "tireCollectedEffect": "@/UIRoot/TyreCollected",
            "repairedEffect": "@/UIRoot/Repaired",
            "rimSparkleParticleObject": "@/ConditionEffects/RimSparkle",
            "tireExplodeParticle": "@/ConditionEffects/TireExplode",
            "rimOuter": "@/ConditionEffects/RimOuter",
            "effectSource": "@/EffectSound",
            "smallCrashClip": "Audios/SmallCrash",
            "tireBlowClip": "Audios/TireBlow",
            "rimSparkleAudio": "Misc/SkidLoop",
        },
        "ChallengeFlow": {
            "pauseChallangeParent": P + "/Frame/Exits/LeaveChallengeButton",
            "pauseFreeroamParent": P + "/Frame/Exits/RestartButton",
        },
        "DriveCameras": {
            "cinematicFade": "@/UIRoot/CinematicFade",
            "clickSource": "@/ClickSound",
        },
    }
    return {"fields": fields, "children": [_pause()] + _condition_effects(), "objects": _effect_objects()}
