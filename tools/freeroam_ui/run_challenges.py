"""The challenge screens: the offer at a marker, the bet, the countdown, the dashboards of the four
kinds, the extra-time banner, the result screen with its count-up and double payout, the
rewarded-video prompts, and the speed-camera preview, capture and too-slow panels. (Named so that
it composes after the HUD: its panels draw over the frozen frame behind menus.)"""
from _ui import (CYAN, DIM, GOLD, ORANGE, TEXT, WHITE, button, call, group, label, obj, sprite, tween_alpha,
                 tween, tween_position, widget)

MC = "@/MenuController"
GREEN = [0.25, 0.85, 0.4, 1]
RED = [0.9, 0.22, 0.2, 1]
VIOLET = [0.62, 0.42, 1.0, 1]
PANEL = [0.05, 0.06, 0.08, 0.86]


def op(target, arg=None):
    """A binding to a "Component.Operation" of the controller's object."""
    return call(MC, target, arg)


def tween_scale(frm, to, duration, easing="easeOutBack", delay=0, on_finished=None):
    return tween("TweenScale", list(frm), list(to), duration, easing, delay=delay, on_finished=on_finished)


def tween_color(frm, to, duration):
    return tween("TweenColor", frm, to, duration, "easeOutQuad")


def fill(name, color, children=None, active=True, extra=None):
    comps = [widget("Sprite", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), color=color, raycastTarget=True)]
    return obj(name, comps + (extra or []), children, active=active)


def panel(name, pos, size, children, color=PANEL, active=True, extra=None, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    comps = [widget("Sprite", pos=pos, size=size, anchor=anchor, pivot=pivot, color=color, texture="UI/Panel",
                    raycastTarget=False), {"type": "Panel"}]
    return obj(name, comps + (extra or []), children, active=active)


def diamond_button(name, caption, pos, on_click, label_name, active=False, color=None, anchor=(0.5, 0.5)):
    return button(name, None, pos, size=(230, 74), anchor=anchor, pivot=(1, 0.5), color=color or VIOLET,
                  on_click=on_click,
                  active=active, children=[
                      label("Caption", caption, pos=(-22, 0), size=(170, 60), font=24),
                      sprite("Icon", pos=(74, 0), size=(30, 30), texture="UI/IconDiamond"),
                      label(label_name, "1", pos=(100, 0), size=(40, 40), font=24, color=CYAN)])


# ---------------------------------------------------------------- offer and bet

def _offer():
    # The title rests above the start button, and the card stays left of the speedometer.
    title = obj("FirstTitlePivot", [widget("Widget", size=(420, 60), raycast=False),
                                    tween_position([0, -40, 0], [0, 0, 0], 0.35)],
                [label("EventTitleLabel", "TIME TRIAL", pos=(0, 18), size=(420, 60), font=42, color=ORANGE,
                       translate=False)])
    first = panel("FirstParent", (0, -90), (460, 200), [
        title,
        label("Hint", "CHALLENGE", pos=(0, 68), size=(400, 34), font=22, color=DIM),
        button("StartEventButton", "START", (0, -56), size=(220, 60), color=GREEN,
               on_click=[op("ChallengeFlow.ActivateAcceptBetParent")]),
    ], anchor=(0.5, 1), pivot=(0.5, 1))

    pivot = obj("AcceptBetPivot", [widget("Widget", size=(720, 420), raycast=False),
                                   tween_position([0, -60, 0], [0, 0, 0], 0.4)], [
        panel("Card", (0, 0), (720, 420), [
            label("Title", "PLACE YOUR BET", pos=(0, 160), size=(640, 60), font=40, color=ORANGE),
            sprite("WinBackground", pos=(-170, 55), size=(290, 120), color=[0.1, 0.35, 0.18, 0.9],
                   texture="UI/Panel"),
            label("WinCaption", "WIN", pos=(-170, 88), size=(260, 36), font=24, color=DIM),
            sprite("WinIcon", pos=(-265, 40), size=(40, 40), texture="UI/IconCash"),
            label("AcceptWinCashLabel", "0", pos=(-150, 40), size=(220, 56), font=40, color=GOLD),
            sprite("LoseBackground", pos=(170, 55), size=(290, 120), color=[0.6, 0.1, 0.1, 1], texture="UI/Panel"),
            label("LoseCaption", "STAKE", pos=(170, 88), size=(260, 36), font=24, color=DIM),
            sprite("LoseIcon", pos=(75, 40), size=(40, 40), texture="UI/IconCash"),
            label("AcceptLoseCashLabel", "0", pos=(190, 40), size=(220, 56), font=40, color=WHITE),
            label("AcceptBetTipLabel", "", pos=(0, -40), size=(660, 40), font=24, color=TEXT),
            button("AcceptButton", "ACCEPT", (-150, -140), size=(240, 74), color=GREEN,
                   on_click=[op("ChallengeFlow.StartEvent")]),
            button("CancelBetButton", "CANCEL", (150, -140), size=(240, 74), color=[0.3, 0.33, 0.38, 1],
                   on_click=[op("ChallengeFlow.DisableAcceptBetParent")]),
        ]),
        button("RewardedVideoButtonBet", None, (0, -260), size=(420, 70), color=[0.95, 0.6, 0.1, 1],
               on_click=[op("ChallengeFlow.ZeroLoseVideoGranted")], active=False, children=[
                   sprite("Icon", pos=(-170, 0), size=(40, 40), texture="UI/IconStar"),
                   label("RewardedVideoBetLabel", "ONCE PER GAME DAY OFFER", pos=(20, 0), size=(340, 50), font=22)]),
    ])
    bet = obj("AcceptBetParent", [widget("Widget", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), raycast=False),
                                  {"type": "Panel"}, tween_alpha(0, 1, 0.3)],
              [fill("Dim", [0, 0, 0, 0.45]), pivot], active=False)
    return obj("EventTrigger", [widget("Widget", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), raycast=False),
                                {"type": "Panel"}, tween_alpha(0, 1, 0.3)],
               [first, bet], active=False)


# ---------------------------------------------------------------- start, countdown, extra time

def _starter():
    text = obj("StarterWaitLabel", [widget("Label", size=(600, 220), color=WHITE, raycastTarget=False, text="",
                                           fontSize=150, alignment=1),
                                    tween_alpha(0, 1, 0.25), tween_scale([2, 2, 1], [1, 1, 1], 0.45)])
    return obj("StarterWait", [widget("Widget", pos=(0, 80), size=(600, 220), raycast=False), {"type": "Panel"},
                               tween_alpha(0, 1, 0.25), tween_scale([1.2, 1.2, 1], [1, 1, 1], 0.3)],
               [text], active=False)


def _extra_time():
    pivot = obj("ExtraTimePivot", [widget("Sprite", size=(760, 80), color=[0.2, 0.12, 0.4, 0.88], texture="UI/Pill",
                                          raycastTarget=False), {"type": "Panel"},
                                   tween_alpha(1, 0, 0.8, delay=1.6, on_finished=[op("ChallengeFlow.DisableExtraTimeParent")]),
                                   tween_position([0, -40, 0], [0, 0, 0], 0.35)],
                [label("ExtraTimeLabel", "", size=(740, 70), font=34, color=CYAN)])
    return obj("ExtraTime", [widget("Widget", pos=(0, 150), size=(760, 80), raycast=False)], [pivot], active=False)


def _loading():
    return panel("EventLoading", (0, -120), (420, 60), [
        label("Text", "GET READY", size=(400, 50), font=28, color=DIM)], active=False)


def _leave():
    # Below the market button, which stays on screen during an event.
    return button("LeaveEventButton", None, (40, -196), size=(190, 60), anchor=(0, 1), pivot=(0, 1),
                  color=[0.55, 0.16, 0.14, 0.92], on_click=[op("ChallengeFlow.LeaveButton")], active=False, children=[
                      sprite("Icon", pos=(-62, 0), size=(32, 32), texture="UI/IconExit"),
                      label("Caption", "LEAVE", pos=(18, 0), size=(130, 50), font=24)])


# ---------------------------------------------------------------- dashboards

def _dash(name, children, active=False, width=520):
    # High at the top, where the cash-bonus pill rising from the middle of the screen stays below
    # it; its right edge just left of the speedometer, drawn at 0.78 so that on a narrow 4:3 screen
    # it still ends before the corner buttons (about centred on a wide one).
    d = panel(name, (-434, -12), (width, 118), children, anchor=(1, 1), pivot=(1, 1), active=active)
    d["scale"] = [0.78, 0.78, 1]
    return d


def _time_trial_dashboard():
    return _dash("TimeTrialDashboard", [
        label("Title", "TIME TRIAL", pos=(0, 40), size=(480, 34), font=24, color=CYAN),
        label("TimeTrialTimerLabel", "00:00:00", pos=(-80, -2), size=(260, 56), font=44, color=WHITE),
        label("CheckpointsCaption", "CHECKPOINT", pos=(140, 18), size=(200, 26), font=18, color=DIM),
        label("CompletedCheckpointLabel", "0", pos=(110, -16), size=(60, 44), font=34, color=ORANGE, align=2),
        label("Slash", "/", pos=(150, -16), size=(20, 44), font=30, color=DIM),
        label("TotalCheckpointLabel", "0", pos=(190, -16), size=(60, 44), font=34, color=TEXT, align=0),
        label("GhostGapLabel", "+0.00", pos=(140, -42), size=(160, 30), font=24, color=GREEN, active=False),
        group("TimeTrialLapParent", [
            label("LapCaption", "LAP", pos=(-220, -42), size=(80, 26), font=18, color=DIM),
            label("CurrentLapLabel", "0", pos=(-160, -42), size=(40, 30), font=24, color=ORANGE),
            label("LapSlash", "/", pos=(-135, -42), size=(20, 30), font=22, color=DIM),
            label("TotalLapLabel", "0", pos=(-110, -42), size=(40, 30), font=24, color=TEXT)], active=False),
        group("TimeTrialNoLapParent", [
            label("PointToPoint", "POINT TO POINT", pos=(-80, -42), size=(200, 26), font=18, color=DIM)]),
    ])


def _parkour_dashboard():
    return _dash("ParkourDashboard", [
        label("Title", "PARKOUR CHALLENGE", pos=(0, 40), size=(480, 34), font=24, color=VIOLET),
        label("CheckpointsCaption", "CHECKPOINT", pos=(-90, -14), size=(220, 36), font=24, color=DIM),
        label("ParkourCompleted", "0", pos=(60, -14), size=(60, 50), font=40, color=ORANGE, align=2),
        label("Slash", "/", pos=(100, -14), size=(20, 50), font=34, color=DIM),
        label("ParkourTotal", "0", pos=(140, -14), size=(60, 50), font=40, color=TEXT, align=0),
    ])


def _points_dashboard(prefix, title, colour, dashboard):
    return [
        label("Title", title, pos=(0, 40), size=(480, 34), font=24, color=colour),
        label(prefix + "TimerLabel", "00:00:00", pos=(-140, -8), size=(220, 54), font=38, color=WHITE),
        label(prefix + "CurrentPointsLabel", "0", pos=(90, -8), size=(150, 54), font=38, color=GREEN, align=2),
        label("Slash", "/", pos=(172, -8), size=(20, 50), font=30, color=DIM),
        label(prefix + "RequiredPointsLabel", "0", pos=(230, -8), size=(110, 50), font=28, color=TEXT, align=0),
        obj(prefix + "Slider", [widget("Widget", pos=(0, -46), size=(460, 14), raycastTarget=False),
                                {"type": "Slider", "value": 0, "interactable": False,
                                 "fill": "@/UIRoot/%s/%sSlider/FillArea/Fill" % (dashboard, prefix)}], [
            sprite("Background", size=(460, 14), color=[0.15, 0.17, 0.2, 1], texture="UI/BarBack"),
            obj("FillArea", [widget("Widget", size=(460, 14), raycastTarget=False)], [
                sprite("Fill", size=(460, 14), color=colour, texture="UI/BarFill", fillMethod=1, fillOrigin=0,
                       fillAmount=0)])]),
    ]


def _street_show_dashboard():
    kids = _points_dashboard("StreetShow", "SMASH-X", ORANGE, "StreetShowDashboard")
    kids.append(group("StreetShowFinish", [label("Done", "TARGET REACHED!", pos=(0, -90), size=(400, 40), font=30,
                                                 color=GREEN)], active=False))
    return _dash("StreetShowDashboard", kids)


def _drift_extreme_dashboard():
    kids = _points_dashboard("DriftExtreme", "DRIFT-X", GOLD, "DriftExtremeDashboard")
    # The timer of the clock form and the checkpoint count of the other share the left of the panel.
    timer = kids.pop(1)
    kids.insert(1, group("DriftExtremeTimeParent", [timer]))
    kids.insert(2, group("DriftExtremeCheckpointParent", [
        label("Caption", "CHECKPOINT", pos=(-170, 12), size=(160, 24), font=16, color=DIM),
        label("DriftCurrentCheckpointLabel", "0", pos=(-190, -16), size=(50, 40), font=32, color=ORANGE, align=2),
        label("Slash", "/", pos=(-158, -16), size=(20, 40), font=28, color=DIM),
        label("DriftTotalCheckpointsLabel", "0", pos=(-126, -16), size=(50, 40), font=32, color=TEXT, align=0)],
        active=False))
    return _dash("DriftExtremeDashboard", kids)


def _wrong_way():
    return panel("WrongWay", (0, 60), (520, 90), [
        label("Text", "WRONG WAY!", size=(500, 80), font=56, color=RED)],
        color=[0.12, 0.02, 0.02, 0.8], active=False)


def _boost_buttons():
    # RETURN swells when the car falls off the course.
    ret = button("ReturnParkourButton", "RETURN", (-60, 350), size=(230, 70), anchor=(1, 0), pivot=(1, 0.5), color=CYAN,
                 on_click=[op("CheckpointCourses.ReturnParkour")], active=False)
    ret["components"].append(tween_scale([1.3, 1.3, 1], [1, 1, 1], 0.5))
    return [
        diamond_button("ExtraTimeTrialButton", "+5 secs", (-60, 260), [op("ChallengeFlow.ExtraTime")],
                       "ExtraTimeTrialDiamondLabel", anchor=(1, 0)),
        diamond_button("ExtraTimeSmashButton", "+5 secs", (-60, 260), [op("ChallengeFlow.ExtraTimeSmash")],
                       "ExtraTimeSmashDiamondLabel", anchor=(1, 0)),
        diamond_button("NextCheckpointParkourButton", "SKIP", (-60, 260), [op("CheckpointCourses.NextParkourCheckpoint")],
                       "NextCheckpointDiamondLabel", anchor=(1, 0)),
        ret,
    ]


def _return_advisor():
    return panel("ReturnParkourAdvisor", (0, -200), (600, 70), [
        label("Text", "FELL OFF? PRESS RETURN", size=(580, 60), font=28, color=CYAN)],
        active=False)


# ---------------------------------------------------------------- result screen

def _result():
    cash = obj("FinishedCashPivot", [widget("Widget", size=(520, 150), raycast=False),
                                     tween_position([0, -1000, 0], [0, -10, 0], 0.6),
                                     tween_scale([1.25, 1.25, 1], [1, 1, 1], 0.5)], [
        obj("CashBackground", [widget("Sprite", size=(520, 150), color=[0.12, 0.3, 0.16, 0.95], texture="UI/Panel",
                                      raycastTarget=False), tween_color([1, 0.9, 0.4, 1], [0.12, 0.3, 0.16, 0.95], 1.0)]),
        label("RewardCaption", "REWARD", pos=(0, 44), size=(400, 36), font=24, color=DIM),
        sprite("CashIcon", pos=(-170, -18), size=(56, 56), texture="UI/IconCash"),
        label("FinishedCashLabel", "0", pos=(30, -18), size=(340, 80), font=64, color=GOLD)])
    total = group("FinishedTotal", [cash], active=False)
    text = group("FinishedText", [
        label("Won", "CHALLENGE COMPLETE!", pos=(0, 30), size=(1000, 110), font=80, color=GREEN),
        label("Sub", "WELL DRIVEN", pos=(0, -50), size=(600, 40), font=30, color=TEXT)], active=False)
    failed = group("EventFailed", [
        label("Failed", "CHALLENGE FAILED", pos=(0, 60), size=(1000, 110), font=80, color=RED),
        label("Sub", "THE STAKE IS LOST", pos=(0, -20), size=(600, 40), font=28, color=TEXT)],
        active=False)
    scale = obj("EventFinishedScalePivot", [widget("Widget", size=(1000, 500), raycast=False),
                                            tween_scale([0.6, 0.6, 1], [1, 1, 1], 0.45)], [text, failed, total])
    double = obj("DoubleCashButtonParent", [widget("Widget", pos=(-150, -210), size=(300, 80), raycast=False),
                                            {"type": "Panel"}, tween_alpha(0, 1, 0.4),
                                            tween_scale([0.8, 0.8, 1], [1, 1, 1], 0.4)], [
        button("DoubleCashButton", None, (0, 0), size=(300, 80), color=[0.95, 0.6, 0.1, 1],
               on_click=[op("ChallengeFlow.DoubleCashAD")], children=[
                   sprite("Icon", pos=(-110, 0), size=(40, 40), texture="UI/IconStar"),
                   label("Caption", "DOUBLE IT!", pos=(20, 0), size=(220, 60), font=30)])],
        active=False)
    cont = obj("ContinueButtonWidget", [widget("Widget", pos=(170, -210), size=(280, 80), raycast=False),
                                        {"type": "Panel"}, tween_alpha(0, 1, 0.4)], [
        button("EventFinishedContinueButton", "CONTINUE", (0, 0), size=(280, 80), color=GREEN,
               on_click=[op("ChallengeFlow.FinishedContinue")])], active=False)
    final = obj("FinalButtons", [widget("Widget", pos=(0, -180), size=(600, 90), raycast=False), {"type": "Panel"},
                                 tween_alpha(0, 1, 0.4)], [
        obj("EventFailedButtons", [widget("Widget", size=(600, 90), raycast=False)], [
            button("RetryEventButton", "RETRY", (-150, 0), size=(260, 80), color=ORANGE,
                   on_click=[op("ChallengeFlow.RetryButton")]),
            button("LeaveEventbutton", "LEAVE", (150, 0), size=(260, 80), color=[0.3, 0.33, 0.38, 1],
                   on_click=[op("ChallengeFlow.LeaveButton")])])], active=False)
    top_left = label("FinishedTopLeftText", "RESULTS", pos=(40, -110), size=(400, 50), font=36, color=ORANGE,
                     anchor=(0, 1), pivot=(0, 1), align=0, active=False)
    market = button("OpenMarketButton", None, (-40, -110), size=(70, 70), anchor=(1, 1), pivot=(1, 1),
                    color=[0.2, 0.22, 0.26, 0.9], on_click=[op("FreeroamMarket.OpenMarket")],
                    children=[sprite("Icon", size=(40, 40), texture="UI/IconMarket")])
    return obj("Finished", [widget("Widget", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), raycast=False)],
               [fill("Dim", [0.02, 0.03, 0.05, 0.7]), scale, double, cont, final, top_left, market,
                obj("FinishedEventCinematicFade", [widget("Sprite", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1),
                                                          color=[0, 0, 0, 1], raycastTarget=False)], active=False)],
               active=False)


def _flash(name, duration=0.5, on_finished=None, colour=None):
    return obj(name, [widget("Sprite", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), color=colour or [1, 1, 1, 1],
                             raycastTarget=False), {"type": "Panel"},
                      tween_alpha(1, 0, duration, easing="easeOutQuad", on_finished=on_finished)], active=False)


# ---------------------------------------------------------------- rewarded videos

def _rewarded():
    ask = obj("AskRewarded", [widget("Widget", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), raycast=False),
                              {"type": "Panel"}, tween_alpha(0, 1, 0.3)], [
        fill("Dim", [0, 0, 0, 0.5]),
        panel("Card", (0, 0), (620, 300), [
            label("Text", "WATCH A VIDEO FOR 1,000 CASH?", pos=(0, 60), size=(580, 60), font=30),
            button("Watch", "WATCH", (-130, -70), size=(220, 70), color=GREEN,
                   on_click=[op("ChallengeFlow.ShowRewardedVideoCash")]),
            button("No", "NO THANKS", (130, -70), size=(220, 70), color=[0.3, 0.33, 0.38, 1],
                   on_click=[op("ChallengeFlow.CloseAskRewarded")])])], active=False)
    success = panel("RewardAdSuccess", (0, 40), (520, 90), [
        label("Text", "+1,000 CASH!", size=(500, 80), font=44, color=GOLD)],
        active=False, extra=[tween_alpha(1, 0, 0.8, delay=1.5,
                                          on_finished=[op("ChallengeFlow.DisableRewardAdSuccess")])])
    diamond = panel("SuccessRewardedDiamond", (0, 40), (520, 90), [
        label("Text", "+1 DIAMOND!", size=(500, 80), font=44, color=CYAN)],
        active=False, extra=[tween_alpha(1, 0, 0.8, delay=1.5,
                                          on_finished=[op("ChallengeFlow.DisableSuccessRewardedDiamond")])])
    return [ask, success, diamond]


# ---------------------------------------------------------------- speed cameras

def _speed_cameras():
    info = panel("FastEventInfo", (40, -190), (330, 130), [
        sprite("Icon", pos=(-125, 20), size=(44, 44), texture="UI/IconStar", color=RED),
        label("FastEventNameLabel", "SPEED CAMERA", pos=(30, 34), size=(250, 36), font=26, color=ORANGE),
        label("FastEventPurposeLabel", "", pos=(30, -4), size=(250, 40), font=30, color=WHITE),
        sprite("CashIcon", pos=(-30, -44), size=(28, 28), texture="UI/IconCash"),
        label("FastEventCashLabel", "", pos=(50, -44), size=(140, 32), font=24, color=GOLD, align=0)],
        anchor=(0, 1), pivot=(0, 1), active=False,
        extra=[tween_alpha(1, 0, 0.6, delay=4.0, real_time=False,
                           on_finished=[op("ChallengeFlow.DisableFastEventInfo")])])
    captured = obj("SpeedCaptured", [widget("Widget", size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), raycast=False),
                                     {"type": "Panel"}, tween_alpha(0, 1, 0.4)], [
        panel("Card", (0, -110), (640, 200), [
            label("Title", "CAPTURED!", pos=(0, 60), size=(600, 60), font=50, color=ORANGE),
            label("SpeedCapturedSpeedLabel", "0", pos=(-140, -10), size=(220, 70), font=60, color=WHITE),
            label("Unit", "SPEED", pos=(-140, -58), size=(200, 28), font=20, color=DIM),
            sprite("CashIcon", pos=(60, -10), size=(44, 44), texture="UI/IconCash"),
            label("SpeedCamCapturedCashLabel", "0", pos=(190, -10), size=(220, 70), font=52, color=GOLD, align=0)]),
        button("CloseCaptured", "CONTINUE", (0, -250), size=(280, 74), color=GREEN,
               on_click=[op("SpeedCameras.DisableCapturedSpeed")])], active=False)
    slow_effect = obj("TooSlowBackEffect", [widget("Sprite", size=(640, 210), color=[1, 0.3, 0.2, 0.35],
                                                   texture="UI/Glow", raycastTarget=False), {"type": "Panel"},
                                            tween_scale([0.7, 0.7, 1], [1.15, 1.15, 1], 0.8),
                                            tween_alpha(0, 1, 0.5)])
    too_slow = obj("TooSlow", [widget("Widget", pos=(0, 150), size=(640, 210), raycast=False), {"type": "Panel"},
                               tween_alpha(1, 0, 0.8, delay=2.5, on_finished=[op("SpeedCameras.DisableTooSlow")])], [
        slow_effect,
        obj("TooSlowBackground", [widget("Sprite", size=(600, 190), color=[0.08, 0.04, 0.04, 0.88],
                                         texture="UI/Panel", raycastTarget=False),
                                  tween_scale([0.8, 0.8, 1], [1, 1, 1], 0.3)]),
        obj("TooSlowText", [widget("Widget", pos=(0, 60), size=(560, 50), raycast=False), {"type": "Panel"},
                            tween_position([0, 90, 0], [0, 60, 0], 0.4), tween_alpha(0, 1, 0.4, delay=0.2)], [
            label("Text", "TOO SLOW!", size=(560, 50), font=44, color=RED)]),
        obj("TooSlowCapturedPivot", [widget("Widget", pos=(-140, -20), size=(240, 110), raycast=False),
                                     {"type": "Panel"}, tween_position([-300, -20, 0], [-140, -20, 0], 0.4),
                                     tween_alpha(0, 1, 0.3)], [
            label("Caption", "YOUR SPEED", pos=(0, 34), size=(240, 28), font=20, color=DIM),
            obj("TooSlowCapturedSpeedLabel", [widget("Label", pos=(0, -14), size=(240, 70), color=WHITE,
                                                     raycastTarget=False, text="0", fontSize=60, alignment=1),
                                              tween_scale([1.4, 1.4, 1], [1, 1, 1], 0.4)])]),
        obj("TooSlowRequiredPivot", [widget("Widget", pos=(140, -20), size=(240, 110), raycast=False),
                                     {"type": "Panel"}, tween_position([300, -20, 0], [140, -20, 0], 0.4),
                                     tween_alpha(0, 1, 0.3, delay=0.3)], [
            label("Caption", "REQUIRED", pos=(0, 34), size=(240, 28), font=20, color=DIM),
            label("TooSlowRequiredSpeedLabel", "0", pos=(0, -14), size=(240, 70), font=60, color=ORANGE)]),
        label("LowerSpeedDiamondLabel", "1", pos=(260, -80), size=(40, 30), font=1, color=[0, 0, 0, 0])],
        active=False)
    return [info, captured, too_slow]


def build(ctx):
    children = [_offer(), _starter(), _extra_time(), _loading(), _leave(), _time_trial_dashboard(),
                _parkour_dashboard(), _street_show_dashboard(), _drift_extreme_dashboard(), _wrong_way(),
                _return_advisor()] + _boost_buttons() + _speed_cameras() + [_result()] + _rewarded() + [
        _flash("FlashEvent", 0.5, colour=[1, 1, 1, 0.9]),
        _flash("Flash", 0.7, on_finished=[op("SpeedCameras.DisableFlash")]),
    ]
    gameplay = [group("FreeroamParent", [
        button("RewardedVideoGameplayButton", None, (-40, 180), size=(90, 90), anchor=(1, 0.5), pivot=(1, 0.5),
               color=[0.95, 0.6, 0.1, 0.95], on_click=[op("ChallengeFlow.AskRewarded")],
               children=[sprite("Icon", size=(46, 46), texture="UI/IconStar"),
                         label("Caption", "FREE", pos=(0, -58), size=(120, 26), font=18)])])]
    u = "@/UIRoot/"
    e = u + "EventTrigger/"
    b = e + "AcceptBetParent/AcceptBetPivot/"
    tt = u + "TimeTrialDashboard/"
    pk = u + "ParkourDashboard/"
    ss = u + "StreetShowDashboard/"
    de = u + "DriftExtremeDashboard/"
    f = u + "Finished/"
    sc = f + "EventFinishedScalePivot/"
    fields = {
        "ChallengeFlow": {
            "eventTriggerParent": u + "EventTrigger",
            "firstParent": e + "FirstParent",
            "firstTitlePivot": e + "FirstParent/FirstTitlePivot",
            "eventTitleLabel": e + "FirstParent/FirstTitlePivot/EventTitleLabel",
            "startEventButton": e + "FirstParent/StartEventButton",
            "acceptBetParent": e + "AcceptBetParent",
            "acceptBetPivot": b[:-1],
            "acceptWinCashLabel": b + "Card/AcceptWinCashLabel",
            "acceptLoseCashLabel": b + "Card/AcceptLoseCashLabel",
            "acceptBetTipLabel": b + "Card/AcceptBetTipLabel",
            "acceptButton": b + "Card/AcceptButton",
            "cancelBetButton": b + "Card/CancelBetButton",
            "rewardedVideoButtonBet": b + "RewardedVideoButtonBet",
            "rewardedVideoBetLabel": b + "RewardedVideoButtonBet/RewardedVideoBetLabel",
            "loseBackground": b + "Card/LoseBackground",
            "freeroamParent": u + "GamePlay/FreeroamParent",
            "starterWaitParent": u + "StarterWait",
            "starterWaitLabel": u + "StarterWait/StarterWaitLabel",
            "flashEvent": u + "FlashEvent",
            "eventLoadingParent": u + "EventLoading",
            "leaveEventButton": u + "LeaveEventButton",
            "currentDashboardTitleLabel": u + "EventLoading/Text",
            "extraTimeParent": u + "ExtraTime",
            "extraTimePivot": u + "ExtraTime/ExtraTimePivot",
            "extraTimeLabel": u + "ExtraTime/ExtraTimePivot/ExtraTimeLabel",
            "finishedParent": u + "Finished",
            "eventFinishedScalePivot": sc[:-1],
            "finishedTextParent": sc + "FinishedText",
            "finishedTotalParent": sc + "FinishedTotal",
            "finishedTopLeftText": f + "FinishedTopLeftText",
            "finishedCashPivot": sc + "FinishedTotal/FinishedCashPivot",
            "cashBackground": sc + "FinishedTotal/FinishedCashPivot/CashBackground",
            "finishedCashLabel": sc + "FinishedTotal/FinishedCashPivot/FinishedCashLabel",
            "eventFailedParent": sc + "EventFailed",
            "eventFailedButtonsParent": f + "FinalButtons/EventFailedButtons",
            "finalButtonsParent": f + "FinalButtons",
            "continueButtonWidgetObject": f + "ContinueButtonWidget",
            "eventFinishedContinueButton": f + "ContinueButtonWidget/EventFinishedContinueButton",
            "retryEventButton": f + "FinalButtons/EventFailedButtons/RetryEventButton",
            "leaveEventbutton": f + "FinalButtons/EventFailedButtons/LeaveEventbutton",
            "doubleCashButtonParent": f + "DoubleCashButtonParent",
            "finishedEventCinematicFade": f + "FinishedEventCinematicFade",
            "openMarketButton": f + "OpenMarketButton",
            "rewardedVideoGameplayButtonObject": u + "GamePlay/FreeroamParent/RewardedVideoGameplayButton",
            "rewardedVideoButton": u + "GamePlay/FreeroamParent/RewardedVideoGameplayButton",
            "rewardAdSuccessParent": u + "RewardAdSuccess",
            "successRewardedDiamondParent": u + "SuccessRewardedDiamond",
            "askRewardedParent": u + "AskRewarded",
            "threeClip": "Audios/Three",
            "twoClip": "Audios/Two",
            "oneClip": "Audios/One",
            "goClip": "Audios/Go",
        },
        "CheckpointCourses": {
            "timeTrialDashboardParent": tt[:-1],
            "timeTrialTimerLabel": tt + "TimeTrialTimerLabel",
            "totalCheckpointLabel": tt + "TotalCheckpointLabel",
            "completedCheckpointLabel": tt + "CompletedCheckpointLabel",
            "timeTrialLapParent": tt + "TimeTrialLapParent",
            "ghostGapLabel": tt + "GhostGapLabel",
            "ghostOnIndicator": "@/UIRoot/Pause/Frame/General/Aids/Ghost/GhostButton/GhostOn",
            "ghostOffIndicator": "@/UIRoot/Pause/Frame/General/Aids/Ghost/GhostButton/GhostOff",
            "totalLapLabel": tt + "TimeTrialLapParent/TotalLapLabel",
            "currentLapLabel": tt + "TimeTrialLapParent/CurrentLapLabel",
            "timeTrialNoLapParent": tt + "TimeTrialNoLapParent",
            "extraTimeTrialButton": u + "ExtraTimeTrialButton",
            "extraTimeTrialDiamondLabel": u + "ExtraTimeTrialButton/ExtraTimeTrialDiamondLabel",
            "extraTimeTimeLabel": u + "ExtraTimeTrialButton/Caption",
            "parkourDashboardParent": pk[:-1],
            "parkourTotal": pk + "ParkourTotal",
            "parkourCompleted": pk + "ParkourCompleted",
            "nextCheckpointParkourButton": u + "NextCheckpointParkourButton",
            "nextCheckpointDiamondLabel": u + "NextCheckpointParkourButton/NextCheckpointDiamondLabel",
            "returnParkourButton": u + "ReturnParkourButton",
            "returnParkourAdvisorParent": u + "ReturnParkourAdvisor",
            # The drive's own reset would put the car down anywhere on the course: it waits out the run.
            "restartCarButton": u + "GamePlay/Controls/CornerButtons/ResetButton",
        },
        "PointsCourses": {
            "streetShowDashboardParent": ss[:-1],
            "streetShowTimerLabel": ss + "StreetShowTimerLabel",
            "streetShowSlider": ss + "StreetShowSlider",
            "streetShowCurrentPointsLabel": ss + "StreetShowCurrentPointsLabel",
            "streetShowRequiredPointsLabel": ss + "StreetShowRequiredPointsLabel",
            "streetShowFinishParent": ss + "StreetShowFinish",
            "extraTimeSmashButton": u + "ExtraTimeSmashButton",
            "extraTimeSmashDiamondLabel": u + "ExtraTimeSmashButton/ExtraTimeSmashDiamondLabel",
            "extraTimeSmashLabel": u + "ExtraTimeSmashButton/Caption",
            "driftExtremeDashboardParent": de[:-1],
            "driftExtremeTimerLabel": de + "DriftExtremeTimeParent/DriftExtremeTimerLabel",
            "driftExtremeSlider": de + "DriftExtremeSlider",
            "driftExtremeCurrentPointsLabel": de + "DriftExtremeCurrentPointsLabel",
            "driftExtremeRequiredPointsLabel": de + "DriftExtremeRequiredPointsLabel",
            "driftExtremeTimeParent": de + "DriftExtremeTimeParent",
            "driftExtremeCheckpointParent": de + "DriftExtremeCheckpointParent",
            "driftTotalCheckpointsLabel": de + "DriftExtremeCheckpointParent/DriftTotalCheckpointsLabel",
            "driftCurrentCheckpointLabel": de + "DriftExtremeCheckpointParent/DriftCurrentCheckpointLabel",
            "wrongWayParent": u + "WrongWay",
        },
        "SpeedCameras": {
            "fastEventInfoParent": u + "FastEventInfo",
            "fastEventNameLabel": u + "FastEventInfo/FastEventNameLabel",
            "fastEventPurposeLabel": u + "FastEventInfo/FastEventPurposeLabel",
            "fastEventCashLabel": u + "FastEventInfo/FastEventCashLabel",
            "speedCapturedParent": u + "SpeedCaptured",
            "speedCamCapturedCashLabel": u + "SpeedCaptured/Card/SpeedCamCapturedCashLabel",
            "speedCapturedSpeedLabel": u + "SpeedCaptured/Card/SpeedCapturedSpeedLabel",
            "tooSlowParent": u + "TooSlow",
            "tooSlowRequiredSpeedLabel": u + "TooSlow/TooSlowRequiredPivot/TooSlowRequiredSpeedLabel",
            "tooSlowCapturedSpeedLabel": u + "TooSlow/TooSlowCapturedPivot/TooSlowCapturedSpeedLabel",
            "tooSlowBackground": u + "TooSlow/TooSlowBackground",
            "tooSlowCapturedPivot": u + "TooSlow/TooSlowCapturedPivot",
            "tooSlowRequiredPivot": u + "TooSlow/TooSlowRequiredPivot",
            "tooSlowText": u + "TooSlow/TooSlowText",
            "tooSlowBackEffect": u + "TooSlow/TooSlowBackEffect",
            "lowerSpeedDiamondLabel": u + "TooSlow/LowerSpeedDiamondLabel",
            "flash": u + "Flash",
            "speedCapturedClip": "Audios/SpeedCaptured",
        },
    }
    return {"fields": fields, "children": children, "gameplay": gameplay}
