"""Widget builders shared by the free-roam UI modules (this file is not a module itself: names
starting with "_" are skipped). Virtual pixels of a 1280 x 720 screen, y up, origin at the
centre of the parent."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
# The modules take these from here.
from lib import ui  # noqa: E402
from lib.ui import CYAN, DIM, GOLD, GREY, ORANGE, TEXT, WHITE, obj, tween, widget  # noqa: E402,F401

DARK = [0.06, 0.07, 0.09, 0.72]


def group(name, children=None, active=True, pos=(0, 0), size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), extra=None):
    """A container that fills its parent (by default) and lets the pointer through."""
    comps = [widget("Widget", pos=pos, size=size, anchor=anchor, anchor_max=anchor_max, raycast=False)]
    if extra:
        comps += extra
    return obj(name, comps, children, active=active)


def label(name, text, pos=(0, 0), size=(300, 50), font=30, color=None, anchor=(0.5, 0.5), pivot=(0.5, 0.5),
          align=1, zh=None, extra=None, active=True, translate=True, overflow=None):
    """The road's labels: centred on their own middle, the label's own overflow and smallest size.
    `zh`: the Chinese text when it is not the table's; `translate` False for a text the game writes
    while it runs."""
    return ui.label(name, text, pos, size, font, color or TEXT, align, anchor, pivot, overflow=overflow,
                    min_font_size=None, active=active, extra=extra, translate=translate, zh=zh, raycast=False)


def sprite(name, pos=(0, 0), size=(100, 100), color=None, texture=None, anchor=(0.5, 0.5), pivot=(0.5, 0.5),
           children=None, extra=None, active=True, raycast=False, **fields):
    f = dict(fields)
    if texture:
        f["texture"] = texture
    comps = [widget("Sprite", pos=pos, size=size, anchor=anchor, pivot=pivot, color=color or WHITE, raycast=raycast, **f)]
    if extra:
        comps += extra
    return obj(name, comps, children, active=active)


def button(name, caption, pos, size=(200, 64), anchor=(0.5, 0.5), pivot=(0.5, 0.5), color=None, on_click=None,
           font=28, zh=None, texture=None, active=True, children=None, translate=True):
    c = color or ORANGE
    hover = [min(1.0, x * 1.12) for x in c[:3]] + [c[3]]
    pressed = [x * 0.75 for x in c[:3]] + [c[3]]
    comps = [widget("Sprite", pos=pos, size=size, anchor=anchor, pivot=pivot, color=c, **({"texture": texture} if texture else {})),
             {"type": "Button", "defaultColor": c, "hoverColor": hover, "pressedColor": pressed,
              "onClick": on_click or []}]
    kids = []
    if caption:
        kids.append(label("Caption", caption, size=size, font=font, zh=zh, translate=translate))
    if children:
        kids += children
    return obj(name, comps, kids, active=active)


def call(target, method, arg=None):
    b = {"target": target, "call": method}
    if arg is not None:
        b["arg"] = arg
    return b


def tween_alpha(frm, to, duration, easing="linear", delay=0, on_finished=None, play_on_enable=False, real_time=True):
    return tween("TweenAlpha", frm, to, duration, easing, delay=delay, real_time=real_time,
                 play_on_enable=play_on_enable, on_finished=on_finished)


def tween_position(frm, to, duration, easing="easeOutCubic", delay=0, on_finished=None, play_on_enable=False):
    return tween("TweenPosition", list(frm), list(to), duration, easing, delay=delay, play_on_enable=play_on_enable,
                 on_finished=on_finished)
