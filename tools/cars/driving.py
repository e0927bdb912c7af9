"""The driving side of a car template: rigid body, controller, wheel colliders, camera anchors,
sounds, and the camera rig. Kept apart from the bodies because it follows the engine's vehicle
and physics components."""

import math

from content import node

WHEEL_NAMES = ["WheelColliderFL", "WheelColliderFR", "WheelColliderRL", "WheelColliderRR"]


def camera_anchor():
    return []


def body_colliders(g):
    """The body's collision shape: the lower body and the cabin."""
    lower = node("BodyCollider", comps=[{"type": "BoxCollider", "center": [0, (g.clr + g.yB) / 2, (g.zF + g.zB) / 2],
                                          "size": [g.W, g.yB - g.clr, g.L], "friction": 0.4}])
    cabin = node("CabinCollider", comps=[{"type": "BoxCollider", "center": [0, (g.yB + g.yR) / 2, (g.zRf + g.zRr) / 2],
                                          "size": [g.gw * 2, g.yR - g.yB, g.zRf - g.zRr], "friction": 0.4}])
    return [lower, cabin]


def car_components(car, g):
    # A low centre of mass keeps the car on its wheels in hard corners.
    body = {"type": "Rigidbody", "mass": float(car["weight"]), "drag": 0.02, "angularDrag": 0.3,
            "centerOfMass": [0, g.R * 0.85, (g.zfa + g.zra) / 2 + 0.05]}
    # The factory tune; the car build replaces the performance values from the saved upgrades.
    controller = {
        "type": "VehicleController", "chassis": "@Chassis",
        "frontLeftWheel": "@WheelColliders/" + WHEEL_NAMES[0], "frontRightWheel": "@WheelColliders/" + WHEEL_NAMES[1],
        "rearLeftWheel": "@WheelColliders/" + WHEEL_NAMES[2], "rearRightWheel": "@WheelColliders/" + WHEEL_NAMES[3],
        # The game counts torque in units of its own; the engine turns them into crank N m.
        "engineTorque": car["torque"] / 1.4, "torqueScale": 0.3, "maxSpeed": car["top"] / 1.2, "gearShiftingDelay": car["gear"],
        "steerHelperStrength": min(1.0, car["handling"]), "brakeTorque": 6000.0,
        "maxEngineRPM": 6500.0 if car["fuel"] == "Diesel" else 7200.0,
        "steerAngle": 34.0 if car["style"] in ("pickup", "suv", "van") else 38.0,
        "engineSoundSource": "@EngineSound", "skidClip": "Misc/SkidLoop",
        "maxEngineSoundPitch": 1.8,
    }
    # The chase view this car asks for; the car build scales the distance by the player's setting.
    height = {"van": 2.3, "suv": 2.3, "pickup": 2.3, "super": 1.8, "coupe": 1.9}.get(car["style"], 2.0)
    view = {"type": "VehicleCameraSettings", "distance": car["view"], "height": height}
    return [body, controller, view]


def wheel_colliders(car, g):
    """One collider per wheel, mounted so that the wheel hangs where the body has it drawn when
    the spring sits at its target."""
    children = []
    travel = car["height"]
    anchors = ["WheelFL", "WheelFR", "WheelRL", "WheelRR"]
    for i, (name, (x, y, z)) in enumerate(zip(WHEEL_NAMES, g.wheels)):
        rear = i >= 2
        collider = {"type": "WheelCollider", "radius": g.R, "mass": 20.0 * g.ws, "suspensionDistance": travel,
                    "suspensionSpring": 30000.0 * car["weight"] / 1300.0, "suspensionDamper": 4500.0,
                    "suspensionTargetPosition": 0.5, "forceAppPointDistance": 0.15,
                    "sidewaysStiffness": 1.0 if not rear else 1.05}
        wheel = {"type": "VehicleWheel", "wheelModel": "@Chassis/Parts/Wheels/" + anchors[i],
                 "skidAudio": f"@WheelColliders/{name}", "skidSmoke": f"@WheelColliders/{name}/SkidSmoke"}
        skid = {"type": "AudioSource", "clip": "Misc/SkidLoop", "loop": True, "volume": 0.0, "spatialBlend": 1.0}
        marks = {"type": "TyreMarks", "width": round(0.24 * g.ws * (g.rear_wx if rear else 1.0), 3)}
        smoke = node("SkidSmoke", pos=(0, -g.R + 0.05, 0), comps=[{
            "type": "ParticleSystem", "playOnAwake": True, "looping": True, "emissionEnabled": False, "rateOverTime": 30.0,
            "startLifetime": 1.6, "startSpeed": 0.8, "startSize": 0.6, "endSizeMultiplier": 4.0,
            "startColor": [0.85, 0.85, 0.85, 0.5], "endColor": [0.9, 0.9, 0.9, 0.0], "direction": [0, 1, 0], "spread": 40.0,
            "worldSpace": True, "maxParticles": 120, "material": "Misc/TyreSmoke"}])
        children.append(node(name, pos=(x, y + travel * 0.5, z), comps=[collider, wheel, skid, marks], children=[smoke]))
    return node("WheelColliders", children=children)


def sound_objects(car):
    engine = {"type": "AudioSource", "clip": "Misc/EngineLoop", "loop": True, "playOnAwake": True, "volume": 0.7,
              "spatialBlend": 1.0, "maxDistance": 80.0}
    return [node("EngineSound", pos=(0, 0.6, 1.0), comps=[engine])]


def shadow_editor():
    return None


def look_at(p, target=(0.0, 0.1, 0.0)):
    """Euler angles turning +z from p towards the target."""
    dx, dy, dz = target[0] - p[0], target[1] - p[1], target[2] - p[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return (pitch, yaw, 0.0)


def cinematic_spots():
    """Camera spots around the car; the camera sits 3 m ahead of a spot, so each spot stands back
    and faces the car. Each drifts slowly along its own position tween while it is in use."""
    spots = [((5.5, 0.2, 6.5), (1.2, 0.0, -0.4)), ((-7.0, 1.6, 4.2), (0.0, 0.4, 1.2)), ((0.0, 0.1, 8.6), (-1.5, 0.0, 0.0)),
             ((5.2, 3.8, -6.4), (-1.0, 0.0, 0.8)), ((-5.8, 0.0, -6.8), (1.4, 0.2, 0.0)), ((8.8, 0.6, -0.6), (0.0, 0.0, 1.6))]
    children = []
    for i, (p, drift) in enumerate(spots):
        end = tuple(p[k] + drift[k] for k in range(3))
        tween = {"type": "TweenPosition", "from": list(p), "to": list(end), "duration": 7.0, "easing": "easeInOutQuad",
                 "ignoreTimeScale": False, "playing": False}
        children.append(node(f"Spot{i}", pos=p, rot=look_at(p), comps=[tween], active=False))
    return node("CinematicCameraPositions", children=children)


def camera_rig():
    """The driving camera: the rig follows the car, a shake mount carries the camera."""
    camera = {"type": "Camera", "fieldOfView": 58.0, "nearClip": 0.15, "farClip": 1500.0}
    lens = node("MainGamePlayCamera", tag="MainCamera", comps=[camera, {"type": "AudioListener"}])
    shake = node("Shake", comps=[{"type": "CameraShake", "amplitude": 0.1, "frequency": 15.0, "duration": 0.45}], children=[lens])
    rig = {"type": "VehicleCamera", "chaseDistance": 6.0, "chaseHeight": 2.0, "lookHeight": 0.8, "rotationDamping": 3.5,
           "heightDamping": 5.0, "minimumFOV": 56.0, "maximumFOV": 74.0, "fovTopSpeed": 230.0, "fovDamping": 2.5,
           "camera": "@Shake/MainGamePlayCamera", "shakeTween": "@Shake"}
    return node("QuixCamera", pos=(0, 3, -8), comps=[rig], children=[shake])
