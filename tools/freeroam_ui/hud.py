"""The driving HUD: speed, gear and rev needle, the three nitro gauges, the top bar of balances,
the message banner, the start fade and the frozen-frame panel behind menus."""
from _ui import (CYAN, DARK, DIM, GOLD, ORANGE, WHITE, call, group, label, obj, sprite, tween_alpha,
                 tween_position, widget)

MC = "@/MenuController"


def _speedometer():
    # Bottom right: a dark dial, the speed in its middle, the gear under it and the rev needle.
    needle = sprite("RpmArrow", pos=(0, 0), size=(7, 122), color=ORANGE, pivot=(0.5, -0.05))
    # The needle turns rpm / -160 degrees from upright: ticks every 1000 rpm from 0 to 8000, the
    # last two red.
    ticks = []
    for i in range(9):
        angle = -i * 1000 / 160.0
        ticks.append(obj("Tick%d" % i, [widget("Sprite", pos=(0, 10), size=(5, 18), pivot=(0.5, -5.6),
                                               color=[1, 0.35, 0.2, 1] if i >= 7 else DIM, raycastTarget=False)],
                         rotation=[0, 0, angle]))
    dial = obj("Dial", [widget("Sprite", size=(300, 300), color=DARK, texture="UI/ButtonRound", raycastTarget=False)],
               ticks + [obj("RpmPivot", [widget("Widget", size=(10, 10), raycastTarget=False)], [needle], position=[0, 10, 0])])
    # Top right, so the pedals have the bottom corner, and left of the right-hand edge buttons.
    return obj("Speedometer",
               [widget("Widget", pos=(-124, -12), size=(300, 300), anchor=(1, 1), pivot=(1, 1), raycast=False)],
               [dial,
                label("SpeedLabel", "0", pos=(0, -38), size=(220, 80), font=64, color=WHITE),
                label("UnitLabel", "KM/H", pos=(0, -82), size=(160, 30), font=20, color=DIM),
                label("GearLabel", "1", pos=(0, -118), size=(80, 44), font=36, color=ORANGE)])


def _nitro():
    # A strip of one to three tank segments under the speedometer, clear of the challenge offer, the
    # banners in the middle of the top and the manual gear buttons below.
    gauges = []
    for i, name in enumerate(["One", "Two", "Three"]):
        gauges.append(obj("NosTank" + name, [], [
            sprite("Back", size=(70, 18), color=[0.1, 0.12, 0.16, 0.8]),
            obj("Fill", [widget("Sprite", size=(66, 14), color=[0.35, 0.8, 1.0, 1] if i == 0 else
                                [0.45, 0.6, 1.0, 1] if i == 1 else [0.75, 0.5, 1.0, 1], raycastTarget=False,
                                fillMethod=1, fillOrigin=0, fillAmount=1)])],
            position=[-76 + i * 76, 6, 0]))
    return obj("NosParent", [widget("Widget", pos=(-160, -316), size=(240, 44), anchor=(1, 1), pivot=(1, 1),
                                    raycast=False)],
               gauges + [label("NosCaption", "NITRO", pos=(-150, 6), size=(70, 18), font=14, color=CYAN, align=2)])


def _top_bar():
    return obj("TopBar", [widget("Sprite", pos=(0, 0), size=(0, 70), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1),
                                 color=[0.05, 0.06, 0.08, 0.85], raycast=False)],
               [sprite("CashIcon", pos=(-390, -35), size=(44, 44), texture="UI/IconCash", anchor=(1, 1)),
                label("CashLabel", "0", pos=(-362, -35), size=(200, 50), font=32, color=GOLD, anchor=(1, 1),
                      pivot=(0, 0.5), align=0),
                sprite("DiamondIcon", pos=(-120, -35), size=(44, 44), texture="UI/IconDiamond", anchor=(1, 1)),
                label("DiamondLabel", "0", pos=(-92, -35), size=(80, 50), font=32, color=CYAN, anchor=(1, 1),
                      pivot=(0, 0.5), align=0)],
               active=False)


def _message():
    text = obj("MessageLabel", [widget("Label", size=(900, 60), color=WHITE, raycastTarget=False, text="",
                                       fontSize=38, alignment=1),
                                tween_alpha(1, 0, 2, easing="easeInQuad", real_time=True,
                                            on_finished=[call(MC, "MenuController.DisableMessage")])])
    pivot = obj("MessagePivot", [widget("Sprite", size=(960, 76), color=[0.05, 0.06, 0.08, 0.7], raycastTarget=False),
                                 tween_position([0, 60, 0], [0, 0, 0], 0.35)], [text])
    return obj("Message", [widget("Widget", pos=(0, 170), size=(960, 80), raycast=False)], [pivot], active=False)


def _fades():
    start = obj("FaderStart", [widget("Sprite", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), color=[0, 0, 0, 1],
                                      raycastTarget=False),
                               tween_alpha(1, 0, 1.2, easing="easeInQuad", delay=0.2, play_on_enable=True, real_time=False,
                                           on_finished=[call(MC, "MenuController.DestroyFader")])])
    # The dip to black of a restart zone or a challenge start: its fade is restarted by them.
    event = obj("FaderEvent", [widget("Sprite", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), color=[0, 0, 0, 0],
                                      raycastTarget=False),
                               tween_alpha(1, 0, 1.2, easing="easeInQuad", real_time=False)], active=False)
    flash = obj("FlashEventContinue", [widget("Sprite", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1),
                                              color=[1, 1, 1, 1], raycastTarget=False),
                                       tween_alpha(1, 0, 0.6, easing="easeOutQuad")], active=False)
    return obj("Fader", [widget("Widget", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), raycast=False)],
               [start, event, flash])


def _free_mode_start():
    banner = obj("Banner", [widget("Sprite", size=(640, 90), color=[0.05, 0.06, 0.08, 0.75], raycastTarget=False)],
                 [label("Title", "FREE ROAM", size=(640, 90), font=52, color=ORANGE)])
    return obj("FreeModeStart", [widget("Widget", pos=(0, 120), size=(640, 90), raycast=False),
                                 tween_alpha(1, 0, 1.0, easing="easeInQuad", delay=2.0, play_on_enable=True,
                                             real_time=False,
                                             on_finished=[call(MC, "MenuController.DisableFreeModeParent")]),
                                 {"type": "Panel"}],
               [banner])


def _score_popup():
    # Pops in (scale) when a drift or jump starts; scoring's fields point at these labels.
    back = sprite("Back", size=(460, 128), color=[0.04, 0.05, 0.07, 0.62], texture="UI/Pill")
    return obj("ScorePopup", [widget("Widget", pos=(0, 230), size=(500, 120), raycast=False), {"type": "Panel"},
                              {"type": "TweenScale", "from": [1.35, 1.35, 1], "to": [1, 1, 1], "duration": 0.25,
                               "easing": "easeOutCubic", "ignoreTimeScale": False},
                              tween_alpha(1, 0, 0.3, real_time=False)],
               [back,
                label("ScoreTypeLabel", "", pos=(0, 30), size=(500, 44), font=34, color=ORANGE),
                label("ScoreLabel", "0", pos=(0, -18), size=(500, 66), font=58, color=WHITE)],
               active=False)


def _cash_bonus():
    pivot = obj("BonusCashPivot", [widget("Widget", size=(300, 60), raycast=False), {"type": "Panel"},
                                   tween_alpha(1, 0, 1.0, delay=1.0), tween_position([0, 0, 0], [0, 60, 0], 2.0)],
                [sprite("Back", size=(300, 60), color=[0.04, 0.05, 0.07, 0.62], texture="UI/Pill"),
                 sprite("CashIcon", pos=(-112, 0), size=(40, 40), texture="UI/IconCash"),
                 label("BonusCashLabel", "+0", pos=(18, 0), size=(240, 60), font=40, color=GOLD)])
    return obj("CashBonus", [widget("Widget", pos=(0, 132), size=(300, 60), raycast=False)], [pivot], active=False)


def build(ctx):
    gameplay = group("GamePlay", [_speedometer(), _nitro(), _score_popup(), _cash_bonus()])
    frozen = obj("RenderTexturePanel", [widget("TextureView", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1),
                                               raycastTarget=False)], active=True)
    children = [frozen, gameplay, _top_bar(), _message(), _free_mode_start(), _fades()]
    g = "@/UIRoot/GamePlay"
    fields = {
        "MenuController": {
            "gamePlayParent": g,
            "speedLabel": "@/UIRoot/GamePlay/Speedometer/SpeedLabel",
            "gearLabel": "@/UIRoot/GamePlay/Speedometer/GearLabel",
            "rpmArrowGui": "@/UIRoot/GamePlay/Speedometer/Dial/RpmPivot",
            "nosParent": g + "/NosParent",
            "nosTankRateOne": g + "/NosParent/NosTankOne/Fill",
            "nosTankRateTwo": g + "/NosParent/NosTankTwo/Fill",
            "nosTankRateThree": g + "/NosParent/NosTankThree/Fill",
            "scorePopupParent": g + "/ScorePopup",
            "topBarParent": "@/UIRoot/TopBar",
            "cashLabel": "@/UIRoot/TopBar/CashLabel",
            "diamondLabel": "@/UIRoot/TopBar/DiamondLabel",
            "messageParent": "@/UIRoot/Message",
            "messagePivot": "@/UIRoot/Message/MessagePivot",
            "messageLabel": "@/UIRoot/Message/MessagePivot/MessageLabel",
            "renderTexturePanel": "@/UIRoot/RenderTexturePanel",
            "renderedTextureObject": "@/UIRoot/RenderTexturePanel",
            "faderpanel": "@/UIRoot/Fader",
            "faderstart": "@/UIRoot/Fader/FaderStart",
            "faderEvent": "@/UIRoot/Fader/FaderEvent",
            "flashEventContinue": "@/UIRoot/Fader/FlashEventContinue",
            "freeModeStart": "@/UIRoot/FreeModeStart",
            "musicSource": "@/Music",
            "musicClip": "Audios/Music/FreeroamLoop",
        },
        "Scoring": {
            "cashBonusParent": g + "/CashBonus",
            "bonusCashPivot": g + "/CashBonus/BonusCashPivot",
        },
    }
    # The drive's music: its intro once, then the loop (the music player hands over itself).
    objects = [obj("Music", [{"type": "AudioSource", "volume": 0.55, "loop": True},
                             {"type": "MusicPlayer", "intro": "Audios/Music/FreeroamIntro",
                              "loop": "Audios/Music/FreeroamLoop"}])]
    return {"fields": fields, "children": children, "objects": objects}
