"""Scene objects and UI widgets in the engine's JSON form. Virtual pixels of a 1280 x 720 screen,
y up, origin at the centre of the parent. Labels whose English text is in lib.texts get its
Chinese variant."""
from .texts import ZH

WHITE = [1, 1, 1, 1]
TEXT = [0.95, 0.96, 0.98, 1]
DIM = [0.7, 0.74, 0.8, 1]
GREY = [0.32, 0.35, 0.42, 1]
ORANGE = [1.0, 0.55, 0.12, 1]
GOLD = [1.0, 0.83, 0.3, 1]
CYAN = [0.45, 0.85, 1.0, 1]
BOLD = "DejaVuSans-Bold"


def obj(name, components=None, children=None, active=True, position=None, rotation=None, scale=None, tag=None,
        comment=None):
    o = {"name": name}
    if comment:
        o["comment"] = comment
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def widget(kind="Widget", pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5),
           color=None, raycast=None, **fields):
    w = {"type": kind, "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
         "position": list(pos), "size": list(size)}
    if color is not None:
        w["color"] = color
    if raycast is not None:
        w["raycastTarget"] = raycast
    w.update(fields)
    return w


def stretch(kind="Widget", **fields):
    """A widget filling its parent."""
    # A plain full-screen container must not catch the pointer meant for the screens under it.
    if kind == "Widget":
        fields.setdefault("raycast", False)
    return widget(kind, size=(0, 0), anchor=(0, 0), anchor_max=(1, 1), **fields)


def sprite(texture, sliced=True, border=30, **kw):
    """A Sprite widget showing UI/<texture> (a path that starts with "UI/" is taken as it is),
    nine-sliced unless told; it lets the pointer through unless `raycast` says otherwise."""
    extra = {"texture": texture if texture.startswith("UI/") else "UI/" + texture}
    if sliced:
        extra.update({"sliced": True, "borderMin": [border, border], "borderMax": [border, border]})
    kw.setdefault("raycast", False)
    return widget("Sprite", **kw, **extra)


def label(name, text, pos=(0, 0), size=(300, 40), font_size=28, color=TEXT, align=1, anchor=(0.5, 0.5), pivot=None,
          font=None, overflow=1, min_font_size=12, active=True, extra=None, translate=True, zh=None, raycast=None):
    """A Label object; `pivot` defaults to the anchor. Its Chinese text is `zh` or the table's (none
    when `translate` is False: the game writes that text while it runs); `overflow` and
    `min_font_size` None leave the label's own defaults."""
    fields = {"text": text, "fontSize": font_size, "alignment": align}
    if overflow is not None:
        fields["overflow"] = overflow
    if min_font_size is not None:
        fields["minFontSize"] = min_font_size
    lw = widget("Label", pos=pos, size=size, anchor=anchor, pivot=pivot or anchor, color=color, raycast=raycast,
                **fields)
    if font:
        lw["font"] = font
    comps = [lw]
    zh = zh or (ZH.get(text) if translate else None)
    if zh:
        comps.append({"type": "LanguageUILabelComponent", "EnglishText": text, "ChineseText": zh})
    return obj(name, comps + (extra or []), active=active)


def icon(name, texture, pos, size=(48, 48), anchor=(0.5, 0.5), color=WHITE):
    return obj(name, [sprite(texture, sliced=False, pos=pos, size=size, anchor=anchor, color=color)])


def button(name, caption, pos, size=(220, 72), skin="ButtonDark", on_click=None, anchor=(0.5, 0.5), icon_tex=None,
           font_size=26, active=True, color=WHITE, extra=None, children=None):
    """A skinned button with a caption (and an icon left of it when `icon_tex` is given)."""
    kids = []
    if icon_tex:
        kids.append(icon("Icon", icon_tex, (-size[0] / 2 + 38, 0), (40, 40)))
        kids.append(label("Caption", caption, (18, 0), (size[0] - 80, size[1] - 10), font_size))
    elif caption:
        kids.append(label("Caption", caption, (0, 0), (size[0] - 24, size[1] - 10), font_size))
    kids += children or []
    comps = [sprite(skin, pos=pos, size=size, anchor=anchor, raycast=True, border=26),
             {"type": "Button", "onClick": on_click or [], "defaultColor": color}]
    comps += extra or []
    return obj(name, comps, kids, active=active)


def round_button(name, texture, pos, anchor=(0.5, 0.5), on_click=None, size=76, active=True, skin="ButtonRound",
                 extra=None):
    """A round skinned button with an icon."""
    comps = [sprite(skin, sliced=False, pos=pos, size=(size, size), anchor=anchor, raycast=True),
             {"type": "Button", "onClick": on_click or []}]
    return obj(name, comps + (extra or []), [icon("Icon", texture, (0, 0), (size * 0.55, size * 0.55))],
               active=active)


def card(name, pos, size, anchor=(0.5, 0.5), skin="PanelDark", children=None, active=True, components=None,
         pivot=None):
    """A panel that takes the pointer, so what lies under it cannot be pressed through it."""
    comps = [sprite(skin, pos=pos, size=size, anchor=anchor, pivot=pivot or (0.5, 0.5), raycast=True)]
    comps += components or []
    return obj(name, comps, children, active=active)


def tween(kind, frm, to, duration, easing, delay=None, real_time=True, play_on_enable=None, on_finished=None,
          **fields):
    """A tween component ("TweenAlpha", "TweenPosition", ...); `real_time`: it runs while the game is
    paused. Fields left None are not written (the component's own defaults hold)."""
    t = {"type": kind, "from": frm, "to": to, "duration": duration}
    if delay is not None:
        t["delay"] = delay
    t["easing"] = easing
    t["ignoreTimeScale"] = real_time
    if play_on_enable is not None:
        t["playOnEnable"] = play_on_enable
    t.update(fields)
    if on_finished:
        t["onFinished"] = on_finished
    return t
