"""What the world's pickups and zones show: the cash banner, the diamond and map-piece pop-ups, the
locked-map notice, the zero-gravity tint, the double-score flash, the effect sound source and the
tunnels' reverb object."""
from _ui import CYAN, DARK, GOLD, TEXT, WHITE, call, label, obj, sprite, tween, tween_alpha, tween_position, widget

MC = "@/MenuController"
U = "@/UIRoot"


def _scale(frm, to, duration, easing="easeOutCubic", on_finished=None, style=0):
    return tween("TweenScale", list(frm), list(to), duration, easing, real_time=False, on_finished=on_finished,
                 style=style)


def _rotation(frm, to, duration, easing="linear", style=0):
    return tween("TweenRotation", list(frm), list(to), duration, easing, real_time=False, style=style)


def _general_cash():
    pivot = obj("GeneralCashPivot", [widget("Widget", size=(260, 64), raycast=False), {"type": "Panel"},
                                     dict(tween_position([0, 0, 0], [0, 70, 0], 1.2), ignoreTimeScale=False),
                                     tween_alpha(1, 0, 0.5, delay=0.7, real_time=False,
                                                 on_finished=[call(MC, "Pickups.DisableGeneralCash")])],
                [sprite("Back", size=(260, 64), color=DARK, texture="UI/Pill"),
                 sprite("Icon", pos=(-92, 0), size=(44, 44), texture="UI/IconCash"),
                 label("Plus", "+", pos=(-50, 2), size=(30, 60), font=40, color=GOLD),
                 label("GeneralCashLabel", "200", pos=(30, 0), size=(150, 64), font=42, color=GOLD, align=0,
                       pivot=(0.5, 0.5))])
    return obj("GeneralCash", [widget("Widget", pos=(-240, 150), size=(260, 64), raycast=False)], [pivot],
               active=False)


def _diamond():
    vortex = sprite("DiamondVortex", size=(300, 300), color=[0.4, 0.85, 1.0, 0.6], texture="UI/Glow",
                    extra=[tween_alpha(0.9, 0, 1.6, real_time=False), _scale([0.4, 0.4, 1], [1.6, 1.6, 1], 1.6),
                           _rotation([0, 0, 0], [0, 0, 180], 1.6)])
    pivot = obj("DiamondCollectPivot", [widget("Widget", size=(200, 200), raycast=False), {"type": "Panel"},
                                        _rotation([0, 0, -25], [0, 0, 0], 0.5, easing="easeOutBack"),
                                        tween_alpha(1, 0, 0.5, delay=1.4, real_time=False,
                                                    on_finished=[call(MC, "Pickups.DisableDiamond")])],
                [sprite("Icon", size=(130, 130), texture="UI/IconDiamond"),
                 sprite("CaptionBack", pos=(0, 105), size=(320, 56), color=DARK, texture="UI/Pill"),
                 label("Caption", "+1 DIAMOND", pos=(0, 105), size=(320, 50), font=36, color=CYAN)])
    return obj("DiamondCollect", [widget("Widget", pos=(0, 40), size=(300, 300), raycast=False)], [vortex, pivot],
               active=False)


def _map_collected():
    background = sprite("MapCollectedBackground", size=(520, 150), color=DARK, texture="UI/Pill",
                        extra=[_scale([0.7, 0.7, 1], [1, 1, 1], 0.35, easing="easeOutBack")])
    return obj("MapCollected", [widget("Widget", pos=(0, 60), size=(520, 150), raycast=False), {"type": "Panel"},
                                tween_alpha(1, 0, 0.6, delay=2.6, real_time=False,
                                            on_finished=[call(MC, "Pickups.DisableMapCollected")])],
               [background,
                label("Title", "MAP PIECE FOUND!", pos=(0, 26), size=(500, 56), font=44, color=GOLD),
                label("Text", "New roads are marked on your map.", pos=(0, -30), size=(500, 40), font=24, color=TEXT)],
               active=False)


def _locked_map():
    # The notices run to three lines of English: they wrap inside the card, never off the screen.
    return obj("LockedMap", [widget("Sprite", pos=(0, 110), size=(880, 200), color=[0.08, 0.05, 0.05, 0.85],
                                    texture="UI/Pill", raycastTarget=False), {"type": "Panel"},
                             tween_alpha(0, 1, 0.35, real_time=False)],
               [sprite("Lock", pos=(-380, 58), size=(48, 48), texture="UI/IconLock"),
                label("LockedMapTitle", "PORT", pos=(0, 62), size=(660, 50), font=40, color=[1, 0.45, 0.3, 1]),
                label("LockedMapInfo", "", pos=(0, -22), size=(780, 110), font=22, color=TEXT, overflow=3)],
               active=False)


def _gravity():
    # A violet tint while the car floats; the trigger code sets its fade's ends.
    return obj("GravityEffect", [widget("Sprite", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1),
                                        color=[0.45, 0.3, 1.0, 1], raycastTarget=False), {"type": "Panel"},
                                 tween_alpha(0, 0.5, 0.6, real_time=False,
                                             on_finished=[call(MC, "Pickups.DisableGravityEffect")])],
               [label("Caption", "ZERO GRAVITY", pos=(0, -250), size=(500, 50), font=34, color=WHITE)],
               active=False)


def _double_score():
    return obj("DoubleScoreEffect", [widget("Label", pos=(0, 320), size=(300, 80), color=GOLD, raycastTarget=False,
                                            text="x2", fontSize=70, alignment=1),
                                     tween_alpha(1, 0, 1.0, delay=0.4, real_time=False,
                                                 on_finished=[call(MC, "Pickups.DisableEffects")])],
               active=False)


def build(ctx):
    children = [_general_cash(), _diamond(), _map_collected(), _locked_map(), _gravity(), _double_score()]
    fields = {
        "Pickups": {
            "generalCashParent": U + "/GeneralCash",
            "generalCashPivot": U + "/GeneralCash/GeneralCashPivot",
            "generalCashLabel": U + "/GeneralCash/GeneralCashPivot/GeneralCashLabel",
            "diamondCollectParent": U + "/DiamondCollect",
            "diamondCollectPivot": U + "/DiamondCollect/DiamondCollectPivot",
            "diamondVortex": U + "/DiamondCollect/DiamondVortex",
            "mapCollectedParent": U + "/MapCollected",
            "mapCollectedBackground": U + "/MapCollected/MapCollectedBackground",
            "lockedMapParent": U + "/LockedMap",
            "lockedMapTitle": U + "/LockedMap/LockedMapTitle",
            "lockedMapInfo": U + "/LockedMap/LockedMapInfo",
            "gravityEffect": U + "/GravityEffect",
            "doubleScoreEffect": U + "/DoubleScoreEffect",
            "audioReverbZone": "@/AudioReverbZone",
            "effectSoundSource": "@/EffectSound",
            "boxImpactClip": "Audios/BoxImpact",
        },
    }
    objects = [obj("EffectSound", [{"type": "AudioSource", "volume": 0.9}]),
               # The echo of the tunnels: a low room tone heard while the car is inside one.
               obj("AudioReverbZone", [{"type": "AudioSource", "clip": "Audios/GravityLoop", "loop": True,
                                        "playOnAwake": True, "volume": 0.12, "pitch": 0.5}], active=False)]
    return {"fields": fields, "children": children, "objects": objects}
