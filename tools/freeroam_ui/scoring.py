"""Scoring on the driving screen: the score popup's praise (the popup and the cash-bonus panel
themselves are the HUD's), the best-score banner, the nitro grant, the smash counter of the street
show and the double-drift boost."""
from _ui import (CYAN, DARK, GOLD, WHITE, call, group, label, obj, sprite, tween_alpha,
                 tween, tween_position, widget)

MC = "@/MenuController"
G = "@/UIRoot/GamePlay"


def _scale(frm, to, duration, easing="easeOutBack", on_finished=None):
    return tween("TweenScale", list(frm), list(to), duration, easing, real_time=False, on_finished=on_finished)


def _rotation(frm, to, duration, style=0, easing="linear"):
    return tween("TweenRotation", list(frm), list(to), duration, easing, real_time=False, style=style)


def _drift_multiplier():
    # The x2 tag of a boosted drift, beside the popup's metres.
    return label("DriftMultiplierLabel", "x2", pos=(220, 245), size=(90, 60), font=40, color=CYAN, active=False)


def _best_score():
    glow = sprite("BestScoreEffect", size=(620, 150), color=[1.0, 0.75, 0.2, 0.55], texture="UI/Pill",
                  extra=[tween_alpha(0.9, 0, 1.4, easing="easeOutQuad", real_time=False),
                         _scale([0.6, 0.6, 1], [1.25, 1.25, 1], 1.4, easing="easeOutCubic")])
    banner = obj("Banner", [widget("Sprite", size=(560, 120), color=DARK, texture="UI/Pill", raycastTarget=False)],
                 [label("BestScoreTextLabel", "BEST DRIFT!", pos=(0, 26), size=(540, 50), font=40, color=GOLD),
                  label("BestScoreLabel", "0", pos=(0, -26), size=(540, 56), font=50, color=WHITE)])
    return obj("BestScore", [widget("Widget", pos=(0, 40), size=(560, 120), raycast=False), {"type": "Panel"},
                             tween_alpha(1, 0, 0.6, easing="easeInQuad", delay=2.4, real_time=False,
                                         on_finished=[call(MC, "Scoring.DisableBestScore")])],
               [glow, banner], active=False)


def _extra_nos():
    return obj("ExtraNosLabel", [widget("Label", pos=(-450, 300), size=(200, 60), anchor=(1, 0), color=CYAN,
                                        raycastTarget=False, text="+0", fontSize=44, alignment=1),
                                 tween_alpha(1, 0, 0.8, easing="easeInQuad", delay=0.8, real_time=False,
                                             on_finished=[call(MC, "Scoring.DisableExtraNosLabel")]),
                                 dict(tween_position([-450, 260, 0], [-450, 320, 0], 1.6), ignoreTimeScale=False)],
               active=False)


def _smash():
    return obj("SmashPoints", [widget("Sprite", pos=(0, -170), size=(360, 70), color=DARK, texture="UI/Pill",
                                      raycastTarget=False)],
               [label("SmashPointLabel", "Smash:  0", size=(360, 70), font=40, color=[0.3, 1, 0.4, 1])], active=False)


def _double_drift():
    # On the right, between the speedometer and the pedals: the left holds the market and LEAVE
    # buttons over the map.
    button = obj("DoubleDriftButton", [widget("Sprite", pos=(-40, 0), size=(190, 80), anchor=(1, 0.5), pivot=(1, 0.5),
                                              color=[0.2, 0.55, 1.0, 1], texture="UI/Pill"),
                                       {"type": "Button", "defaultColor": [0.2, 0.55, 1.0, 1],
                                        "onClick": [call(MC, "Scoring.DoubleDrift")]}],
                 [label("Caption", "2X DRIFT", pos=(0, 12), size=(190, 40), font=30, color=WHITE),
                  label("Price", "1 DIAMOND", pos=(0, -20), size=(190, 30), font=18, color=CYAN)],
                 active=False)
    fill = obj("Fill", [widget("Sprite", size=(200, 14), color=[0.3, 0.75, 1.0, 1], raycastTarget=False,
                               fillMethod=0, fillOrigin=0, fillAmount=1)])
    slider = obj("DoubleDriftSlider", [widget("Sprite", pos=(0, -22), size=(210, 22), color=[0.1, 0.12, 0.16, 0.85],
                                              raycastTarget=False),
                                       {"type": "Slider", "value": 1, "interactable": False,
                                        "fill": "@/UIRoot/GamePlay/DoubleDrift/DoubleDriftSlider/Fill"},
                                       {"type": "SliderDecreaseValueOverTime",
                                        "slider": "@/UIRoot/GamePlay/DoubleDrift/DoubleDriftSlider", "time": 10}],
                    [fill])
    panel = obj("DoubleDrift", [widget("Widget", pos=(-40, 0), size=(220, 80), anchor=(1, 0.5), pivot=(1, 0.5),
                                       raycast=False)],
                [label("Title", "DRIFT x2", pos=(0, 14), size=(220, 40), font=32, color=CYAN), slider],
                active=False)
    return [button, panel]


def build(ctx):
    gameplay = [_drift_multiplier(), _best_score(), _extra_nos(), _smash(),
                group("GeneralScore", active=False)] + _double_drift()
    fields = {
        "Scoring": {
            "scoreLabel": G + "/ScorePopup/ScoreLabel",
            "scoreTypeLabel": G + "/ScorePopup/ScoreTypeLabel",
            "bonusCashLabel": G + "/CashBonus/BonusCashPivot/BonusCashLabel",
            "driftMultiplierLabel": G + "/DriftMultiplierLabel",
            "bestScoreParent": G + "/BestScore",
            "bestScoreEffect": G + "/BestScore/BestScoreEffect",
            "bestScoreLabel": G + "/BestScore/Banner/BestScoreLabel",
            "bestScoreTextLabel": G + "/BestScore/Banner/BestScoreTextLabel",
            "extraNosLabel": G + "/ExtraNosLabel",
            "smashPointParent": G + "/SmashPoints",
            "smashPointLabel": G + "/SmashPoints/SmashPointLabel",
            "doubleDriftButton": G + "/DoubleDriftButton",
            "doubleDriftParent": G + "/DoubleDrift",
            "doubleDriftSlider": G + "/DoubleDrift/DoubleDriftSlider",
            "doubleDriftSliderDecrease": G + "/DoubleDrift/DoubleDriftSlider",
            "generalScoreParent": G + "/GeneralScore",
        },
    }
    return {"fields": fields, "children": [], "gameplay": gameplay}
