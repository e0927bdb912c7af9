"""The market on the road: its button on the driving screen and the prompt at the car shop and the
tuning shop (the market screen itself is the shared "MenuObjects/MarketParent")."""
from _ui import DARK, ORANGE, TEXT, button, call, label, obj, sprite, tween_alpha, tween_position, widget

MC = "@/MenuController"
U = "@/UIRoot"


def _shop_enter():
    enter = button("EnterButton", "ENTER", pos=(0, -46), size=(220, 62), color=ORANGE,
                   on_click=[call(MC, "MenuController.SaveDriveOnLeaving"),
                             call(U + "/ShopEnter/ShopEnterPivot/EnterButton", "SceneOpenerButton.OnClick")])
    enter["components"].append({"type": "SceneOpenerButton", "sceneName": "CarShop"})
    pivot = obj("ShopEnterPivot", [widget("Sprite", size=(620, 190), color=DARK, texture="UI/ButtonRound",
                                          raycastTarget=False),
                                   dict(tween_position([0, -60, 0], [0, 0, 0], 0.35), ignoreTimeScale=False)],
                [label("Title", "CAR SHOP", pos=(0, 56), size=(600, 50), font=40, color=ORANGE),
                 label("Description", "Enter to buy a new car.", pos=(0, 10), size=(600, 40), font=26, color=TEXT),
                 enter])
    return obj("ShopEnter", [widget("Widget", pos=(0, -200), size=(620, 190), raycast=False), {"type": "Panel"},
                             tween_alpha(0, 1, 0.3, real_time=False)],
               [pivot], active=False)


def _market_button():
    return obj("MarketButton", [widget("Sprite", pos=(30, -100), size=(84, 84), anchor=(0, 1), pivot=(0, 1),
                                       color=[0.1, 0.55, 0.25, 1], texture="UI/ButtonRound"),
                                {"type": "Button", "defaultColor": [0.1, 0.55, 0.25, 1],
                                 "onClick": [call(MC, "FreeroamMarket.OpenMarket")]}],
               [sprite("Icon", size=(54, 54), texture="UI/IconMarket")])


def build(ctx):
    p = U + "/ShopEnter"
    fields = {
        "FreeroamMarket": {
            "shopEnterParent": p,
            "shopEnterPivot": p + "/ShopEnterPivot",
            "shopEnterTitle": p + "/ShopEnterPivot/Title",
            "shopEnterDescription": p + "/ShopEnterPivot/Description",
            "shopEnterButton": p + "/ShopEnterPivot/EnterButton",
        },
    }
    return {"fields": fields, "children": [_shop_enter()], "gameplay": [_market_button()]}
