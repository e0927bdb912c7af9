"""The on-screen driving controls: gas and brake pedals and the handbrake lever bottom right, the
nitro button, and the three steering sets bottom left (arrows, a steering wheel, tilt), of which
the saved controller type shows one. The pause, camera and reset buttons sit top left.

The objects' names are what the key bindings (data/Input/Bindings.json) press: GasButton,
BrakeButton, HandBrakeButton, NOSButton, LeftArrowButton, RightArrowButton, PauseButton,
CameraButton, ResetButton, HeadlightsButton."""
from _ui import WHITE, button, call, group, label, obj, widget

MC = "@/MenuController"
C = "@/UIRoot/GamePlay/Controls"
TEX = "UI/Controls/"


def _press_tint():
    # The pressed control darkens, so a finger (or a key) shows on it.
    return {"type": "Button", "defaultColor": WHITE, "hoverColor": [1, 1, 1, 1], "pressedColor": [0.62, 0.66, 0.72, 1]}


def _picture(name, texture, size, pivot=(0.5, 0.5), pos=(0, 0)):
    return obj(name, [widget("Sprite", pos=pos, size=size, pivot=pivot, color=WHITE, texture=TEX + texture,
                             raycastTarget=False)])


def _pedal(name, component, picture_field, texture, pos, size, anchor=(1, 0)):
    """A hit area the size of the pedal, with the picture on a child pivoted at its heel, so the
    press tips it into the floor."""
    picture = _picture("Picture", texture, size, pivot=(0.5, 0.0), pos=(0, -size[1] / 2))
    comp = dict(component)
    comp[picture_field] = C + "/Pedals/" + name + "/Picture"
    return obj(name, [widget("Widget", pos=pos, size=size, anchor=anchor, raycast=True), comp], [picture])


def _round(name, texture, pos, size, anchor, extra):
    return obj(name, [widget("Sprite", pos=pos, size=size, anchor=anchor, color=WHITE, texture=TEX + texture,
                             raycastTarget=True), _press_tint()] + extra)


def _pedals():
    gas = _pedal("GasButton", {"type": "GasButton"}, "gasSpritePivot", "GasPedal", (-92, 140), (118, 206))
    brake = _pedal("BrakeButton", {"type": "BrakeButton"}, "brakeSpritePivot", "BrakePedal", (-240, 112), (160, 146))
    lever = _pedal("HandBrakeButton", {"type": "HandBrakeButton"}, "handBrakeSpritePivot", "HandBrake", (-372, 132),
                   (92, 184))
    return group("Pedals", [gas, brake, lever])


def _arrows():
    left = _round("LeftArrowButton", "ArrowLeft", (112, 112), (150, 150), (0, 0),
                  [{"type": "ArrowsControlButton", "left": True, "gravity": 5.0}])
    right = _round("RightArrowButton", "ArrowRight", (282, 112), (150, 150), (0, 0),
                   [{"type": "ArrowsControlButton", "right": True, "gravity": 5.0}])
    return group("ArrowsController", [left, right], active=True)


def _wheel():
    wheel = obj("SteeringWheel", [widget("Sprite", pos=(190, 168), size=(250, 250), anchor=(0, 0), color=WHITE,
                                         texture=TEX + "SteeringWheel", raycastTarget=True),
                                  {"type": "SteeringWheel", "maxAngle": 300.0, "wheelFreeSpeed": 10.0,
                                   "centerDeadZoneRadius": 5.0}])
    return group("SteeringController", [wheel], active=False)


def _tilt():
    badge = obj("TiltBadge", [widget("Sprite", pos=(150, 96), size=(176, 112), anchor=(0, 0), color=[1, 1, 1, 0.85],
                                     texture=TEX + "Tilt", raycastTarget=False)])
    return group("TiltController", [badge], active=False, extra=[{"type": "AccelerometerInputSetter"}])


def _nitro():
    # The nitro group moves with the steering set (MenuController puts it at 0, 40 or -100).
    button = _round("NOSButton", "Nitro", (-250, -110), (112, 112), (0.5, 0.5), [{"type": "NOSButton"}])
    return obj("NosPivot", [widget("Widget", pos=(0, 0), size=(10, 10), raycast=False)], [button])


def _manual_gear():
    """Shown only with the manual gearbox: up and down above the gas pedal, the gear between them
    read off the speedometer."""
    kids = [
        button("GearUpButton", "+", (-92, 300), size=(96, 76), anchor=(1, 0), color=[0.2, 0.22, 0.26, 0.85], font=44,
               on_click=[call(MC, "DrivePause.GearUp")], translate=False),
        button("GearDownButton", "-", (-200, 300), size=(96, 76), anchor=(1, 0), color=[0.2, 0.22, 0.26, 0.85],
               font=44, on_click=[call(MC, "DrivePause.GearDown")], translate=False),
        label("Caption", "GEAR", pos=(-146, 356), size=(200, 30), font=20, anchor=(1, 0)),
    ]
    return group("ManualGear", kids, active=False)


def _corner_buttons():
    pause = obj("PauseButton", [widget("Sprite", pos=(58, -54), size=(80, 80), anchor=(0, 1), color=WHITE,
                                       texture=TEX + "Pause", raycastTarget=True),
                                {"type": "Button", "defaultColor": WHITE, "hoverColor": [1, 1, 1, 1],
                                 "pressedColor": [0.62, 0.66, 0.72, 1],
                                 "onClick": [call(MC, "DrivePause.PauseGame")]}])
    camera = obj("CameraButton", [widget("Sprite", pos=(148, -54), size=(72, 72), anchor=(0, 1), color=WHITE,
                                         texture=TEX + "Camera", raycastTarget=True),
                                  {"type": "Button", "defaultColor": WHITE, "pressedColor": [0.62, 0.66, 0.72, 1],
                                   "onClick": [call(MC, "DriveCameras.ChangeCamera")]}])
    reset = obj("ResetButton", [widget("Sprite", pos=(230, -54), size=(72, 72), anchor=(0, 1), color=WHITE,
                                       texture=TEX + "Reset", raycastTarget=True),
                                {"type": "Button", "defaultColor": WHITE, "pressedColor": [0.62, 0.66, 0.72, 1],
                                 "onClick": [call(MC, "DrivePause.ResetCar")]}])
    # Lit white while the headlights are on, grey while off (DrivePause colours it with the switch).
    # Beside the market button rather than in the top row: a challenge's dashboard takes the top
    # of a narrow screen from the reset button on.
    lights = obj("HeadlightsButton", [widget("Sprite", pos=(170, -142), size=(72, 72), anchor=(0, 1), color=WHITE,
                                             texture=TEX + "Headlights", raycastTarget=True),
                                      {"type": "Button", "defaultColor": WHITE, "pressedColor": [0.62, 0.66, 0.72, 1],
                                       "onClick": [call(MC, "DrivePause.HeadLightsButton")]}])
    return group("CornerButtons", [pause, camera, reset, lights])


def build(ctx):
    controls = group("Controls", [_pedals(), _arrows(), _wheel(), _tilt(), _nitro(), _manual_gear(),
                                  _corner_buttons()])
    return {
        "fields": {
            "MenuController": {
                "arrowsControllerParent": C + "/ArrowsController",
                "steeringControllerParent": C + "/SteeringController",
                "tiltControllerParent": C + "/TiltController",
                "nosPivot": C + "/NosPivot",
                "steeringWheels": [C + "/SteeringController/SteeringWheel"],
            },
            "DrivePause": {
                "manualGearParent": C + "/ManualGear",
                "headLightsHudButton": C + "/CornerButtons/HeadlightsButton",
                # Each control grows and shrinks about its own centre with the interface size setting.
                "guiScalePivots": [C + "/Pedals/GasButton", C + "/Pedals/BrakeButton", C + "/Pedals/HandBrakeButton",
                                   C + "/ArrowsController/LeftArrowButton", C + "/ArrowsController/RightArrowButton",
                                   C + "/SteeringController/SteeringWheel", C + "/NosPivot/NOSButton"],
            },
        },
        "children": [],
        "objects": [],
        "gameplay": [controls],
    }
