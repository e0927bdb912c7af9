#!/usr/bin/env python3
"""Writes the templates of the showroom's purchase screens, the upgrade screen and the market:

  MenuObjects/BuyConfirmation.json     the one purchase confirmation of the garage
  MenuObjects/ShowroomOverlays.json    the bought-car celebration, the rewarded-diamond thanks, sounds
  MenuObjects/ShowroomRewarded.json    the showroom's free-diamond button with its cool-down ring
  MenuObjects/UpgradeScreen.json       six upgrade lines with fill rings, prices and max badges
  MenuObjects/MarketParent.json        the bank: wallet, packs, exchange, transaction and gift cards

The building blocks are make_garage_scene.py's, so these panels match the garage. A template cannot
name scene objects, so its garage buttons carry a GarageCall and bind to it on their own object.
Run `python3 tools/showroom/make_showroom_ui.py`.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
from lib import files, paths  # noqa: E402
from lib.ui import (CYAN, DIM, GOLD, ORANGE, TEXT, WHITE, button, card, icon, label, obj, sprite,  # noqa: E402
                    stretch, widget)
from make_garage_scene import alpha_tween, scale_tween, T_ALPHA, T_SCALE, T_ROT, T_COLOR, T_POS  # noqa: E402

OUT = os.path.join(paths.RESOURCES, "MenuObjects")
GREEN = [0.45, 0.95, 0.45, 1]



def garage(name, caption, pos, method, **kw):
    """A button that calls an operation of the open garage's controller."""
    b = button(name, caption, pos, **kw)
    b["_garage"] = method
    return b


def wire(node, path=""):
    """Turns the "_garage" markers into a GarageCall and a click binding on the button's own object."""
    here = "@" + path if path else "@."
    if "_garage" in node:
        method = node.pop("_garage")
        node["components"].append({"type": "GarageCall", "method": method})
        for c in node["components"]:
            if c["type"] == "Button":
                c["onClick"] = [{"target": here, "call": "GarageCall.Call"}]
    for child in node.get("children", []):
        wire(child, (path + "/" if path else "") + child["name"])
    return node


def shop(method):
    return [{"target": "@.", "call": "ShopManager." + method}]


def dim(alpha=0.55, name="Dim"):
    # Takes the pointer, so nothing under an open overlay can be pressed.
    return obj(name, [stretch("Sprite", color=[0, 0, 0, alpha], raycast=True)])


def write(name, tree):
    path = os.path.join(OUT, name + ".json")
    files.write_json(path, tree, ensure_ascii=False)
    print(paths.shown(path))


# ---------------------------------------------------------------- purchase confirmation
def price_rows(name, currency_icon, price_label, bank_label, bank_caption, colour, active=True):
    return obj(name, [widget(pos=(0, 10), size=(460, 120))], [
        label("PriceCaption", "PRICE", (-200, 28), (200, 40), 22, DIM, align=0, pivot=(0, 0.5)),
        icon("PriceIcon", currency_icon, (40, 28), (40, 40)),
        label(price_label, "0", (200, 28), (170, 44), 32, colour, align=2, pivot=(1, 0.5)),
        label("BankCaption", bank_caption, (-200, -28), (200, 40), 22, DIM, align=0, pivot=(0, 0.5)),
        icon("BankIcon", currency_icon, (40, -28), (34, 34)),
        label(bank_label, "0", (200, -28), (170, 40), 26, TEXT, align=2, pivot=(1, 0.5)),
    ], active=active)


def buy_confirmation():
    frame = card("Frame", (0, 0), (560, 330), children=[
        label("Heading", "CONFIRM PURCHASE", (0, 122), (480, 50), 32, ORANGE),
        price_rows("CashPrice", "IconCash", "BuyPriceLabel", "BuyBankLabel", "YOUR CASH", GOLD),
        price_rows("DiamondPrice", "IconDiamond", "DiamondConfirmPriceLabel", "DiamondConfirmBankLabel",
                   "YOUR DIAMONDS", CYAN, active=False),
        garage("YesButton", "BUY", (-125, -112), "ConfirmYes", size=(210, 68), skin="ButtonGreen", font_size=28),
        garage("NoButton", "CANCEL", (125, -112), "BuyNo", size=(210, 68), skin="ButtonDark", font_size=26),
    ])
    root = obj("BuyConfirmation", [stretch(), {"type": "Panel"}, alpha_tween(0, 1, 0.25)], [
        dim(),
        obj("BuyConfirmationPivot", [widget(size=(560, 330)), scale_tween((0.6, 0.6, 1), (1, 1, 1))], [frame]),
    ], active=False)
    return wire(root)


# ---------------------------------------------------------------- celebration, thanks, sounds
def showroom_overlays():
    purchased = obj("PurchasedCar", [stretch(), {"type": "Panel"}, alpha_tween(0, 1, 0.4)], [
        # A light tint only: the bought car on the turntable is the picture.
        obj("PurchasedBackground", [stretch("Sprite", color=[0.03, 0.04, 0.08, 0], raycast=True),
                                    {"type": T_COLOR, "from": [0.03, 0.04, 0.08, 0], "to": [0.03, 0.04, 0.08, 0.6],
                                     "duration": 0.6, "easing": "easeOutQuad", "ignoreTimeScale": True}]),
        obj("PurchasedCarVortex", [sprite("Market/Rays", sliced=False, size=(760, 760), pos=(0, 30),
                                          color=[1, 0.8, 0.4, 1]),
                                   {"type": T_ALPHA, "from": 0, "to": 0.35, "duration": 0.8, "easing": "easeOutQuad",
                                    "ignoreTimeScale": True},
                                   {"type": T_SCALE, "from": [0.3, 0.3, 1], "to": [1, 1, 1], "duration": 0.8,
                                    "easing": "easeOutCubic", "ignoreTimeScale": True},
                                   {"type": T_ROT, "from": [0, 0, 0], "to": [0, 0, 360], "duration": 24, "style": 1,
                                    "easing": "linear", "ignoreTimeScale": True}]),
        obj("PurchasedCarPivot", [stretch(), scale_tween((0.5, 0.5, 1), (1, 1, 1), 0.5)], [
            icon("Star", "IconStar", (0, -125), (72, 72), anchor=(0.5, 1)),
            label("Heading", "CONGRATULATIONS!", (0, -190), (700, 70), 52, GOLD, anchor=(0.5, 1)),
            label("Text", "The car is yours.", (0, -266), (700, 40), 28, TEXT, anchor=(0.5, 1)),
            garage("GreatButton", "GREAT", (0, 190), "ClosePurchased", size=(260, 76), skin="ButtonOrange",
                   anchor=(0.5, 0), font_size=32),
        ]),
    ], active=False)
    thanks = obj("RewardAdSucces", [stretch(), {"type": "Panel"}, alpha_tween(0, 1, 0.25, play_on_enable=True)], [
        dim(0.45),
        card("Frame", (0, 0), (520, 300), children=[
            icon("Diamond", "Market/DiamondBig", (0, 80), (96, 96)),
            label("Heading", "THANK YOU!", (0, 8), (440, 50), 34, CYAN),
            label("Text", "Diamonds are paid when the ring is full.", (0, -38), (460, 40), 20, DIM),
            garage("OkButton", "OK", (0, -105), "CloseRewardedAdSucces", size=(200, 64), skin="ButtonBlue"),
        ]),
    ], active=False)
    loading = obj("AdLoading", [stretch(), {"type": "Panel"}], [
        dim(0.45), label("Loading", "LOADING", (0, 0), (400, 50), 30, DIM)], active=False)
    root = obj("ShowroomOverlays", [stretch(raycast=False), {"type": "AudioSource", "volume": 1}], [
        purchased, thanks, loading,
        obj("ClickSound", [{"type": "AudioSource", "volume": 1}]),
    ])
    return wire(root)


def showroom_rewarded():
    root = obj("RewardedVideo", [
        sprite("ButtonRound", sliced=False, pos=(130, -120), size=(62, 62), anchor=(0, 1), raycast=True),
        {"type": "Button", "onClick": [{"target": "@.", "call": "ShowAD.ShowMainDiamondVideo"},
                                       {"target": "@.", "call": "GarageCall.Call"}]},
        {"type": "GarageCall", "method": "ShowRewardedVideo"},
        {"type": "ShowAD"},
        {"type": "RewardedAdTimer", "sprite": "@Fill", "button": "@."},
    ], [
        obj("RingBack", [sprite("Market/RingBack", sliced=False, size=(74, 74))]),
        # The cool-down: a ring that fills over 80 s after a reward.
        obj("Fill", [sprite("Market/Ring", sliced=False, size=(74, 74), color=CYAN, fillMethod=3, fillOrigin=2)]),
        icon("Icon", "IconDiamond", (0, 2), (34, 34)),
        label("Free", "FREE", (0, -44), (90, 24), 16, CYAN),
    ])
    return root


# ---------------------------------------------------------------- upgrade screen
LINES = [("Engine", "ENGINE", "IconEngine", "UpgradeEngine"),
         ("Turbo", "TURBO", "IconTurbo", "UpgradeTurbo"),
         ("Tires", "TIRES", "IconTire", "UpgradeTires"),
         ("Transmission", "TRANSMISSION", "IconGearbox", "UpgradeTransmission"),
         ("Nitro", "NITRO", "IconNitro", "UpgradeNitro"),
         ("Suspension", "SUSPENSION", "IconSuspension", "UpgradeSuspension")]


def upgrade_line(name, caption, texture, method, y):
    ring = obj("Ring", [widget(pos=(-222, 0), size=(68, 68))], [
        obj("RingBack", [sprite("Market/RingBack", sliced=False, size=(68, 68))]),
        obj("FillCircle", [sprite("Market/Ring", sliced=False, size=(68, 68), color=ORANGE, fillMethod=3,
                                  fillOrigin=2, fillAmount=0)]),
        icon("Icon", "Market/" + texture, (0, 0), (36, 36)),
    ])
    return obj(name, [sprite("PanelGlass", pos=(0, y), size=(540, 74), border=20)], [
        ring,
        label("Caption", caption, (-176, 13), (200, 30), 20, TEXT, align=0, pivot=(0, 0.5)),
        label("LevelCaption", "LEVEL", (-176, -15), (80, 26), 16, DIM, align=0, pivot=(0, 0.5)),
        label("LevelLabel", "0", (-112, -15), (40, 26), 18, ORANGE, align=0, pivot=(0, 0.5), translate=False),
        label("MaxLevel", "/ 20", (-84, -15), (60, 26), 16, DIM, align=0, pivot=(0, 0.5), translate=False),
        icon("CashIcon", "IconCash", (18, 0), (30, 30)),
        label("PriceLabel", "0", (38, 0), (130, 36), 24, GOLD, align=0, pivot=(0, 0.5)),
        garage("BuyButton", "", (200, 0), method, size=(118, 56), skin="ButtonGreen",
               children=[icon("Plus", "IconUpgrade", (0, 0), (34, 34))]),
        obj("MaxBadge", [sprite("ButtonOrange", pos=(200, 0), size=(118, 56), border=26)],
            [label("Caption", "MAX", (0, 0), (100, 44), 24, WHITE)], active=False),
    ])


def upgrade_screen():
    rows = [upgrade_line(n, c, t, m, 185 - i * 80) for i, (n, c, t, m) in enumerate(LINES)]
    effect = obj("UpgradeEffect", [widget(size=(160, 160)), {"type": "Panel"}, alpha_tween(0, 1, 0.15)], [
        obj("Glow", [sprite("Glow", sliced=False, size=(200, 200), color=[0.45, 1, 0.5, 0.7])]),
        obj("Arrow", [widget(size=(80, 80)),
                      {"type": T_POS, "from": [0, -10, 0], "to": [0, 80, 0], "duration": 0.9,
                       "easing": "easeOutCubic", "ignoreTimeScale": True,
                       "onFinished": [{"target": "@UpgradeEffect", "call": "GarageCall.Call"}]},
                      {"type": T_ALPHA, "from": 1, "to": 0, "duration": 0.4, "delay": 0.5, "easing": "easeInQuad",
                       "ignoreTimeScale": True, "playOnEnable": True}], [
            icon("Icon", "IconUpgrade", (0, 0), (64, 64), color=GREEN),
            label("Plus", "+1", (44, 22), (60, 36), 26, GREEN, translate=False)]),
    ], active=False)
    effect["components"].append({"type": "GarageCall", "method": "DisableUpgradeVisual"})
    lines = card("Lines", (-310, -20), (580, 540), anchor=(1, 0.5), skin="PanelDark", children=rows)
    root = obj("Upgrade", [stretch(), {"type": "Panel"}, alpha_tween(0, 1, 0.3)], [lines, effect], active=False)
    return wire(root)


# ---------------------------------------------------------------- market
def wallet_pill(name, texture, label_name, pos, colour, width=200):
    return card(name, pos, (width, 56), skin="Pill", children=[
        icon("Icon", texture, (-width / 2 + 30, 0), (40, 40)),
        label(label_name, "0", (14, 0), (width - 70, 44), 28, colour, translate=False)])


def pack(name, caption, picture, amount, colour, pos, method):
    return card(name, pos, (240, 300), skin="PanelGlass", children=[
        label("Caption", caption, (0, 118), (220, 34), 22, DIM),
        icon("Picture", picture, (0, 34), (120, 104)),
        label("Amount", amount, (0, -44), (220, 46), 36, colour, translate=False),
        button("GetButton", "GET", (0, -110), (180, 60), "ButtonGreen", shop(method), font_size=26),
    ])


def exchange_offer(name, diamonds, cash, y):
    b = button("ExchangeButton", "EXCHANGE", (165, 0), (136, 54), "ButtonBlue", [], font_size=18)
    b["components"].append({"type": "ExchangeOffer", "shopManager": "@.", "cashToBuy": cash, "requiredDiamond": diamonds,
                            "cashAmountLabel": "@Frame/Exchange/" + name + "/CashAmount",
                            "diamondAmountLabel": "@Frame/Exchange/" + name + "/DiamondAmount"})
    return obj(name, [sprite("PanelGlass", pos=(0, y), size=(480, 76), border=20)], [
        icon("DiamondIcon", "IconDiamond", (-210, 0), (34, 34)),
        label("DiamondAmount", "", (-190, 0), (62, 40), 24, CYAN, align=0, pivot=(0, 0.5), translate=False),
        icon("Arrow", "IconArrowRight", (-116, 0), (26, 26), color=DIM),
        icon("CashIcon", "IconCash", (-84, 0), (32, 32)),
        label("CashAmount", "", (-64, 0), (150, 40), 24, GOLD, align=0, pivot=(0, 0.5), translate=False),
        b,
    ])


# The exchange offers: diamonds for cash, a little better per diamond in bulk.
EXCHANGE = [("Offer1", 10, 20000), ("Offer2", 50, 110000), ("Offer3", 200, 480000)]


def market_frame():
    close = obj("CloseButton", [sprite("ButtonRound", sliced=False, pos=(470, 262), size=(64, 64), raycast=True),
                                {"type": "Button"}, {"type": "CloseMarketButton"}],
                [icon("Icon", "IconClose", (0, 0), (36, 36))])
    return card("Frame", (0, -20), (1020, 600), skin="PanelDark", children=[
        icon("Icon", "IconMarket", (-455, 255), (48, 48), color=ORANGE),
        label("Heading", "BANK", (-405, 255), (200, 56), 40, TEXT, align=0, pivot=(0, 0.5)),
        wallet_pill("CashPill", "IconCash", "CashLabel", (90, 255), GOLD, 230),
        wallet_pill("DiamondPill", "IconDiamond", "DiamondLabel", (310, 255), CYAN, 180),
        close,
        obj("Packs", [widget(pos=(-250, -30), size=(500, 320))], [
            pack("CashPack", "CASH PACK", "Market/CashStack", "10,000", GOLD, (-128, 0), "BuyCash1"),
            pack("DiamondPack", "DIAMOND PACK", "Market/DiamondBig", "5", CYAN, (128, 0), "BuyDiamond1"),
        ]),
        obj("Exchange", [widget(pos=(250, -30), size=(480, 320))], [
            label("Heading", "EXCHANGE DIAMONDS", (0, 130), (460, 40), 24, DIM),
        ] + [exchange_offer(n, d, c, 60 - i * 90) for i, (n, d, c) in enumerate(EXCHANGE)]),
    ])


def transaction_completed():
    def reward(name, picture, label_name, colour, active):
        return obj(name, [widget(pos=(0, 20), size=(400, 220))], [
            icon("Picture", picture, (0, 30), (170, 150)),
            label(label_name, "0", (0, -78), (400, 64), 52, colour, translate=False)], active=active)
    return obj("TransactionCompleted", [stretch(), {"type": "Panel"}, alpha_tween(0, 1, 0.3)], [
        dim(0.75),
        obj("Vortex", [sprite("Market/Rays", sliced=False, pos=(0, 40), size=(640, 640), color=[1, 0.85, 0.5, 1]),
                       {"type": T_ALPHA, "from": 0, "to": 0.55, "duration": 0.6, "easing": "easeOutQuad",
                        "ignoreTimeScale": True},
                       {"type": T_SCALE, "from": [0.2, 0.2, 1], "to": [1, 1, 1], "duration": 0.7,
                        "easing": "easeOutBack", "ignoreTimeScale": True},
                       {"type": T_ROT, "from": [0, 0, 0], "to": [0, 0, 360], "duration": 20, "style": 1,
                        "easing": "linear", "ignoreTimeScale": True}]),
        label("Heading", "TRANSACTION COMPLETED", (0, 225), (800, 60), 40, TEXT),
        reward("PurchasedCash", "Market/CashStack", "PurchasedCashLabel", GOLD, True),
        reward("PurchasedDiamond", "Market/DiamondBig", "PurchasedDiamondLabel", CYAN, False),
        button("ContinueButton", "CONTINUE", (0, -250), (260, 76), "ButtonOrange", shop("ContinueButton"), font_size=30),
    ], active=False)


CARD_X = [-260, 0, 260]


def gift_card(i):
    n = str(i + 1)
    x = CARD_X[i]
    side = obj("GiftSide", [sprite("Market/CardFront", sliced=False, size=(200, 280), raycast=False),
                            {"type": "Panel", "alpha": 0},
                            {"type": T_ALPHA, "from": 0, "to": 1, "duration": 0.35, "delay": 0.3,
                             "easing": "easeOutQuad", "ignoreTimeScale": True}], [
        obj("CashGroup", [widget(size=(180, 200))], [
            icon("Picture", "Market/CashStack", (0, 30), (130, 98)),
            label("CashLabel", "0", (0, -62), (180, 44), 30, [0.85, 0.55, 0.05, 1], translate=False)], active=False),
        obj("DiamondGroup", [widget(size=(180, 200))], [
            icon("Picture", "Market/DiamondBig", (0, 30), (110, 110)),
            label("DiamondLabel", "0", (0, -62), (180, 44), 30, [0.1, 0.45, 0.9, 1], translate=False)], active=False),
    ])
    start_scale = 1.1 if i == 1 else 1.0
    return obj("Card" + n, [
        sprite("Market/CardBack", sliced=False, size=(200, 280), raycast=False),
        {"type": "Panel"},
        # The picked card comes to the middle with a twirl; the others shrink and fade.
        {"type": T_POS, "from": [x, -61, -44], "to": [0, -40, -44], "duration": 0.45, "easing": "easeOutCubic",
         "ignoreTimeScale": True},
        {"type": T_ROT, "from": [0, 0, 0], "to": [0, 0, 360], "duration": 0.45, "easing": "easeOutCubic",
         "ignoreTimeScale": True},
        {"type": T_SCALE, "from": [start_scale] * 2 + [1], "to": [0.75, 0.75, 1], "duration": 0.35,
         "easing": "easeOutQuad", "ignoreTimeScale": True},
        {"type": T_ALPHA, "from": 1, "to": 0.2, "duration": 0.35, "easing": "easeOutQuad", "ignoreTimeScale": True},
    ], [
        side,
        obj("CardButton", [stretch("Widget", raycast=True), {"type": "Button", "colorTint": False,
                                                              "onClick": shop("Card" + n)}]),
    ], position=[x, -61, -44], scale=[start_scale, start_scale, 1])


def gift():
    cards = [gift_card(i) for i in range(3)]
    scale_group = obj("CardScaleGroup", [widget(size=(800, 320)),
                                         {"type": T_SCALE, "from": [1.08, 1.08, 1], "to": [1, 1, 1], "duration": 0.4,
                                          "easing": "easeOutBack", "ignoreTimeScale": True}], cards)
    start = obj("StartCardScale", [widget(size=(800, 320)),
                                   {"type": T_SCALE, "from": [0.4, 0.4, 1], "to": [1, 1, 1], "duration": 0.5,
                                    "easing": "easeOutBack", "ignoreTimeScale": True}], [scale_group])
    group = obj("CardsGroup", [widget(pos=(0, 30), size=(800, 320)), {"type": "Panel"},
                               {"type": T_ALPHA, "from": 0, "to": 1, "duration": 0.4, "easing": "easeOutQuad",
                                "ignoreTimeScale": True},
                               {"type": T_SCALE, "from": [0.8, 0.8, 1], "to": [1, 1, 1], "duration": 0.45,
                                "easing": "easeOutBack", "ignoreTimeScale": True}], [start], scale=[0.8, 0.8, 1])
    glow = obj("SelectedGlow", [sprite("Glow", sliced=False, size=(340, 420), color=[1, 0.85, 0.35, 0.9]),
                                {"type": T_ALPHA, "from": 0, "to": 0.9, "duration": 0.5, "delay": 0.3,
                                 "easing": "easeOutQuad", "ignoreTimeScale": True}], active=False)
    cont = button("ContinueEndButton", "COLLECT", (0, -215), (260, 72), "ButtonOrange", shop("ContinueEndButton"),
                  font_size=30)
    cont["components"] += [{"type": "Panel", "alpha": 0},
                           {"type": T_ALPHA, "from": 0, "to": 1, "duration": 0.4, "delay": 0.8,
                            "easing": "easeOutQuad", "ignoreTimeScale": True}]
    return obj("Gift", [stretch(), {"type": "Panel"}], [
        dim(0.8),
        obj("GiftBackground", [sprite("PanelGlass", size=(960, 560), border=20),
                               {"type": T_SCALE, "from": [0.85, 0.85, 1], "to": [1, 1, 1], "duration": 0.4,
                                "easing": "easeOutBack", "ignoreTimeScale": True}]),
        obj("GiftTitle", [widget(size=(700, 80)),
                          {"type": T_POS, "from": [0, 360, 0], "to": [0, 230, 0], "duration": 0.5,
                           "easing": "easeOutCubic", "ignoreTimeScale": True}], [
            icon("Gift", "Market/GiftBox", (-190, 0), (64, 64)),
            label("Heading", "PICK A CARD", (30, 0), (400, 60), 44, GOLD)], position=[0, 230, 0]),
        group, glow, cont,
    ], active=False)


def exchange_panels():
    confirm = obj("Confirmation", [stretch(), {"type": "Panel"}, alpha_tween(0, 1, 0.25)], [
        dim(0.6),
        card("Frame", (0, 0), (600, 300), children=[
            label("ConfirmationLabel", "", (0, 50), (540, 130), 26, TEXT, overflow=3, translate=False),
            button("YesButton", "YES", (-120, -95), (200, 64), "ButtonGreen", shop("Confirm")),
            button("NoButton", "NO", (120, -95), (200, 64), "ButtonDark", shop("CloseConfirmation")),
        ])], active=False)
    short = obj("NotEnoughDiamonds", [stretch(), {"type": "Panel"}, alpha_tween(0, 1, 0.25)], [
        dim(0.6),
        obj("NotEnoughDiamondsPivot", [widget(size=(600, 300)), scale_tween((0.6, 0.6, 1), (1, 1, 1))], [
            card("Frame", (0, 0), (600, 300), children=[
                icon("Diamond", "IconDiamond", (0, 100), (56, 56)),
                label("Heading", "NOT ENOUGH DIAMONDS", (0, 40), (540, 50), 32, CYAN),
                label("Text", "Win diamonds on the road or pick a gift card.", (0, -10), (540, 40), 22, DIM),
                button("OkButton", "OK", (0, -95), (200, 64), "ButtonBlue", shop("CloseNotEnoughDiamonds")),
            ])])], active=False)
    return [confirm, short]


def market():
    fr = "@Frame"
    packs = fr + "/Packs"
    tc = "@TransactionCompleted"
    gf = "@Gift/CardsGroup/StartCardScale/CardScaleGroup"
    cards = [gf + "/Card" + str(i + 1) for i in range(3)]
    manager = {
        "type": "ShopManager",
        "allButtons": [packs + "/CashPack/GetButton", packs + "/DiamondPack/GetButton", fr + "/CloseButton"] +
                      [fr + "/Exchange/" + n + "/ExchangeButton" for n, _, _ in EXCHANGE],
        "cashLabel": fr + "/CashPill/CashLabel",
        "diamondLabel": fr + "/DiamondPill/DiamondLabel",
        "background": "@Background",
        "transactionCompletedParent": tc,
        "transactionVortex": tc + "/Vortex",
        "purchasedCashParent": tc + "/PurchasedCash",
        "purchasedDiamondParent": tc + "/PurchasedDiamond",
        "purchasedCashLabel": tc + "/PurchasedCash/PurchasedCashLabel",
        "purchasedDiamondLabel": tc + "/PurchasedDiamond/PurchasedDiamondLabel",
        "giftParent": "@Gift",
        "giftTitle": "@Gift/GiftTitle",
        "giftBackground": "@Gift/GiftBackground",
        "cardsGroup": "@Gift/CardsGroup",
        "startCardScale": "@Gift/CardsGroup/StartCardScale",
        "cardScaleGroup": gf,
        "cards": cards,
        "cardButtons": [c + "/CardButton" for c in cards],
        "giftSides": [c + "/GiftSide" for c in cards],
        "cashGroups": [c + "/GiftSide/CashGroup" for c in cards],
        "diamondGroups": [c + "/GiftSide/DiamondGroup" for c in cards],
        "cashGiftLabels": [c + "/GiftSide/CashGroup/CashLabel" for c in cards],
        "diamondGiftLabels": [c + "/GiftSide/DiamondGroup/DiamondLabel" for c in cards],
        "selectedGlow": "@Gift/SelectedGlow",
        "continueEndButton": "@Gift/ContinueEndButton",
        "notEnoughDiamondsParent": "@NotEnoughDiamonds",
        "notEnoughDiamondsPivot": "@NotEnoughDiamonds/NotEnoughDiamondsPivot",
        "confirmationParent": "@Confirmation",
        "confirmationLabel": "@Confirmation/Frame/ConfirmationLabel",
    }
    return obj("MarketParent", [
        # Its own canvas, drawn over the scene's, so it can outlive the scene that made it.
        {"type": "UIRoot", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortOrder": 20},
        {"type": "Panel"}, alpha_tween(0, 1, 0.3), {"type": "MarketParent"}, manager,
    ], [
        # Opaque, for the one case with nothing worth seeing behind the market (the map list).
        obj("Background", [stretch("Sprite", color=[0.03, 0.035, 0.05, 1], raycast=True)], active=False),
        dim(0.45),
        market_frame(),
        transaction_completed(),
        gift(),
    ] + exchange_panels())


def main():
    write("BuyConfirmation", buy_confirmation())
    write("ShowroomOverlays", showroom_overlays())
    write("ShowroomRewarded", showroom_rewarded())
    write("UpgradeScreen", upgrade_screen())
    write("MarketParent", market())


if __name__ == "__main__":
    main()
