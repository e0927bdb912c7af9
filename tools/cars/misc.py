"""The shared car materials and textures, the plain vinyl and the small templates the car build
creates around every car (effects, head light, cinematic spots, off-road sound)."""

import math
import random

import driving
from content import node, write_json, write_material, write_png, write_wav


def paint(path, color, gloss=0.9, metallic=0.0, vinyl=True, comment=None):
    colors = {"_Color": color}
    textures = None
    if vinyl:
        colors["_OverlayColor"] = (1, 1, 1, 1)
        textures = {"_OverlayMainTex": "Vinyls/Plain/000"}
    write_material(path, "CarPaint", colors=colors, textures=textures,
                   floats={"_Glossiness": gloss, "_Metallic": metallic, "_ReflectionGlossiness": min(1.0, gloss / 0.92)},
                   comment=comment)


def write_materials():
    shared = "Shared by every car: the garage and the saved paint change it on all cars at once."
    paint("CarMaterials/carpaint_main", (0.2, 0.52, 0.86, 1), comment=shared)
    paint("CarMaterials/carpaint_hood", (0.2, 0.52, 0.86, 1), comment=shared)
    paint("CarMaterials/carpaint_roof", (0.2, 0.52, 0.86, 1), comment=shared)
    paint("CarMaterials/carpaint_spoiler", (0.2, 0.52, 0.86, 1), vinyl=False, comment=shared)
    paint("CarMaterials/caliper", (0.7, 0.1, 0.1, 1), gloss=0.8, vinyl=False, comment=shared)
    paint("CarMaterials/rim", (0.82, 0.83, 0.85, 1), gloss=0.8, metallic=0.6, vinyl=False, comment=shared)
    for name in ("carpaint_windows", "carpaint_windows_sideback"):
        write_material(f"CarMaterials/{name}", "Glass", colors={"_Color": (0.04, 0.05, 0.06, 0.45)},
                       floats={"_Glossiness": 0.95}, render_queue=3000, comment="Window tint; its alpha is the opacity.")
    write_material("CarMaterials/carled", "Projector", colors={"_Color": (0.1, 0.6, 1.0, 1)},
                   textures={"_MainTex": "CarMaterials/LedGlow"}, floats={"_Intensity": 2.0}, render_queue=3000,
                   comment="Under-body LED glow, cast by the LED projector.")
    write_material("CarMaterials/trim", "Standard", colors={"_Color": (0.06, 0.06, 0.07, 1)},
                   floats={"_Glossiness": 0.35, "_Metallic": 0.0})
    write_material("CarMaterials/chrome", "Standard", colors={"_Color": (0.85, 0.86, 0.88, 1)},
                   floats={"_Glossiness": 0.95, "_Metallic": 1.0})
    write_material("CarMaterials/interior", "Standard", colors={"_Color": (0.12, 0.11, 0.11, 1)},
                   floats={"_Glossiness": 0.15, "_Metallic": 0.0})
    write_material("CarMaterials/brake_disc", "Standard", colors={"_Color": (0.42, 0.42, 0.44, 1)},
                   floats={"_Glossiness": 0.6, "_Metallic": 0.9})
    write_material("CarMaterials/plate", "Standard", colors={"_Color": (1, 1, 1, 1)},
                   textures={"_MainTex": "CarMaterials/Plate"}, floats={"_Glossiness": 0.3})
    # The lens texture draws the lamp inside (reflector, projector, bright core): the emission
    # follows it, so the core glows at night and the housing around it stays dark.
    for name, tex in (("headlamp", "HeadlampLens"), ("headlamp_round", "HeadlampRound")):
        write_material(f"CarMaterials/{name}", "Emissive", colors={"_Color": (0.9, 0.92, 0.95, 1), "_EmissionColor": (1, 0.97, 0.88, 1)},
                       textures={"_MainTex": f"CarMaterials/{tex}"}, floats={"_Intensity": 1.2})
    write_material("CarMaterials/indicator", "Emissive", colors={"_Color": (0.8, 0.45, 0.05, 1), "_EmissionColor": (1, 0.55, 0.05, 1)},
                   floats={"_Intensity": 0.4})
    write_material("CarMaterials/reverse_lamp", "Emissive", colors={"_Color": (0.85, 0.85, 0.85, 1), "_EmissionColor": (1, 1, 1, 1)},
                   floats={"_Intensity": 0.25})
    write_material("Wheels/Materials/rubber", "Standard", colors={"_Color": (0.05, 0.05, 0.055, 1)},
                   floats={"_Glossiness": 0.2, "_Metallic": 0.0})
    write_material("Wheels/Materials/tread", "Standard", colors={"_Color": (0.08, 0.08, 0.085, 1)},
                   floats={"_Glossiness": 0.1, "_Metallic": 0.0})
    write_material("Wheels/Materials/sidewall_letters", "Standard", colors={"_Color": (0.75, 0.75, 0.72, 1)},
                   floats={"_Glossiness": 0.2, "_Metallic": 0.0})
    write_material("Misc/SandDust", "UnlitTransparent", colors={"_Color": (0.76, 0.66, 0.5, 0.6)},
                   textures={"_MainTex": "Misc/SoftPuff"}, render_queue=3100)
    write_material("Misc/TyreSmoke", "UnlitTransparent", colors={"_Color": (0.9, 0.9, 0.9, 0.55)},
                   textures={"_MainTex": "Misc/SoftPuff"}, render_queue=3100)
    write_material("Misc/NosFlame", "Flare", colors={"_Color": (0.35, 0.6, 1.0, 1)},
                   textures={"_MainTex": "Misc/SoftPuff"}, floats={"_Intensity": 2.0}, render_queue=3100)


def _core(d, radius):
    """A bright centre that fades softly to nothing at `radius`."""
    return math.exp(-(d / (0.45 * radius)) ** 2)


def headlamp_lens(x, y, w=96, h=40):
    """A wide lamp seen through its lens: a dark bezel, a silver reflector bowl darker towards its
    rim, a projector with its ring and bright core on the outer side, a smaller reflector inboard
    and a strip of running light along the bottom. u runs from the outer end, v up."""
    u, v = (x + 0.5) / w, 1 - (y + 0.5) / h
    sx, sy = (u - 0.5) * 2, (v - 0.5) * 2
    edge = max(abs(sx), abs(sy))  # the lens grid's square maps onto the rounded outline
    bowl = 0.42 - 0.26 * edge ** 2
    aspect = w / h
    d1 = math.hypot((u - 0.3) * aspect, v - 0.56)
    d2 = math.hypot((u - 0.7) * aspect, v - 0.56)
    c = bowl
    if d2 < 0.3:
        c = max(c, 0.35 + 0.5 * _core(d2, 0.3) + 0.08 * math.cos(d2 * 40))
    if 0.3 < d1 < 0.36:
        c = 0.72  # the projector's chrome ring
    elif d1 <= 0.3:
        c = 0.12 + 0.88 * _core(d1, 0.3)
    if 0.1 < v < 0.2 and 0.12 < u < 0.9:
        c = max(c, 0.95 - 3.0 * abs(v - 0.15))
    if edge > 0.88:
        c = 0.06
    return (c, c, c * 0.98, 1)


def headlamp_round(x, y, n=48):
    """A round lamp: a bright core, a chrome ring round the bulb cap, a fluted reflector getting
    darker towards a black rim."""
    u, v = (x + 0.5) / n * 2 - 1, (y + 0.5) / n * 2 - 1
    # The lens grid maps the square of its texture onto the disc: the larger coordinate is the
    # distance from the middle on the lamp.
    d = max(abs(u), abs(v))
    if d > 0.9:
        c = 0.06
    elif d < 0.3:
        c = 0.2 + 0.8 * _core(d, 0.3)
    elif d < 0.37:
        c = 0.75
    else:
        c = 0.6 - 0.4 * (d - 0.37) / 0.53 + 0.05 * math.cos(d * 60)
    return (c, c, c * 0.98, 1)


def write_textures(blob_shadow):
    write_png("Vinyls/Plain/000", 8, 8, lambda x, y: (1, 1, 1, 0))
    write_png("CarShadows/BlobShadow", 64, 64, blob_shadow)

    def glow(x, y, n=64):
        u, v = (x + 0.5) / n * 2 - 1, (y + 0.5) / n * 2 - 1
        d = math.sqrt(u * u * 0.55 + v * v)
        return (1, 1, 1, max(0.0, 1 - d) ** 2)

    write_png("CarMaterials/LedGlow", 64, 64, glow)
    write_png("CarMaterials/HeadlampLens", 96, 40, headlamp_lens)
    write_png("CarMaterials/HeadlampRound", 48, 48, headlamp_round)

    def puff(x, y, n=32):
        u, v = (x + 0.5) / n * 2 - 1, (y + 0.5) / n * 2 - 1
        return (1, 1, 1, max(0.0, 1 - math.sqrt(u * u + v * v)) ** 1.6)

    write_png("Misc/SoftPuff", 32, 32, puff)

    # Number plate: white with a blue band and dark blocky characters.
    glyph_cols = {5, 6, 9, 10, 11, 14, 17, 18, 19, 22, 23, 26, 27, 28}

    def plate(x, y):
        if x < 6:
            return (0.1, 0.25, 0.7, 1)
        if y in (0, 15) or x in (0, 63):
            return (0.1, 0.1, 0.1, 1)
        cx = (x - 8) // 2
        if 4 <= y <= 11 and cx in glyph_cols and (y in (4, 11) or x % 4 < 2):
            return (0.1, 0.1, 0.12, 1)
        return (0.96, 0.96, 0.94, 1)

    write_png("CarMaterials/Plate", 64, 16, plate)


def write_sounds():
    # A low, rough rolling noise for driving on sand and grass: brown noise with a slow wobble.
    rnd = random.Random(9)
    rate, seconds = 22050, 2.0
    samples, level = [], 0.0
    n = int(rate * seconds)
    for i in range(n):
        level = level * 0.985 + rnd.uniform(-1, 1) * 0.08
        wobble = 0.75 + 0.25 * math.sin(2 * math.pi * 3 * i / rate)
        samples.append(level * wobble * 2.2)
    # Cross-fade the ends so the loop has no click.
    fade = 2000
    for i in range(fade):
        t = i / fade
        samples[i] = samples[i] * t + samples[n - fade + i] * (1 - t)
    write_wav("Misc/OffroadRoll", samples[: n - fade], rate)
    write_engine_sounds()


def loop_fade(samples, fade=1500):
    """Blends the loop's tail into its head so it repeats without a click."""
    n = len(samples)
    for i in range(fade):
        t = i / fade
        samples[i] = samples[i] * t + samples[n - fade + i] * (1 - t)
    return samples[: n - fade]


def write_engine_sounds():
    rate = 22050
    rnd = random.Random(4)
    # Engine: a 55 Hz four-stroke rumble with harmonics and firing pulses; the controller sets the pitch.
    n = rate
    samples = []
    for i in range(n):
        t = i / rate
        base = 55.0
        v = (0.5 * math.sin(2 * math.pi * base * t) + 0.3 * math.sin(2 * math.pi * base * 2 * t + 0.5) +
             0.18 * math.sin(2 * math.pi * base * 3 * t + 1.1) + 0.1 * math.sin(2 * math.pi * base * 4.02 * t))
        firing = 0.5 + 0.5 * math.sin(2 * math.pi * base * 0.5 * t)
        v = v * (0.7 + 0.3 * firing) + rnd.uniform(-1, 1) * 0.06 * firing
        samples.append(math.tanh(v * 1.4) * 0.55)
    write_wav("Misc/EngineLoop", loop_fade(samples), rate)
    # Skid: a wavering squeal over hiss.
    samples, hiss = [], 0.0
    phase = 0.0
    for i in range(n):
        t = i / rate
        hiss = hiss * 0.6 + rnd.uniform(-1, 1) * 0.4
        f = 980 + 60 * math.sin(2 * math.pi * 5 * t) + 25 * math.sin(2 * math.pi * 13 * t)
        phase += 2 * math.pi * f / rate
        samples.append(0.35 * math.sin(phase) + 0.25 * math.sin(phase * 2.01) * 0.5 + hiss * 0.25)
    write_wav("Misc/SkidLoop", loop_fade(samples), rate)


def write_templates():
    write_json("Misc/OffroadSound.json", node("OffroadSound", comps=[
        {"type": "AudioSource", "clip": "Misc/OffroadRoll", "volume": 0.6, "loop": True, "playOnAwake": True,
         "spatialBlend": 1.0, "maxDistance": 40.0}]))
    write_json("Misc/QuixWheelSandDefault.json", node("QuixWheelSandDefault", comps=[
        {"type": "ParticleSystem", "playOnAwake": True, "looping": True, "emissionEnabled": False, "rateOverTime": 40.0,
         "startLifetime": 1.4, "startSpeed": 1.6, "startSize": 0.5, "endSizeMultiplier": 3.0,
         "startColor": [0.78, 0.68, 0.52, 0.55], "endColor": [0.78, 0.68, 0.52, 0.0], "direction": [0, 0.6, -1],
         "spread": 35.0, "gravity": -0.3, "worldSpace": True, "maxParticles": 160, "material": "Misc/SandDust"}]))
    write_json("Misc/NosLightEffect.json", node("NosLightEffect", comps=[
        {"type": "ParticleSystem", "playOnAwake": True, "looping": True, "emissionEnabled": True, "rateOverTime": 60.0,
         "startLifetime": 0.18, "startSpeed": 6.0, "startSize": 0.22, "endSizeMultiplier": 0.3,
         "startColor": [0.55, 0.75, 1.0, 1.0], "endColor": [0.2, 0.3, 1.0, 0.0], "direction": [0, 0, -1],
         "spread": 6.0, "worldSpace": False, "maxParticles": 40, "material": "Misc/NosFlame"}]))
    write_json("Misc/HeadLight.json", node("HeadLight", comps=[
        {"type": "Light", "lightType": 2, "color": [1.0, 0.96, 0.86, 1.0], "intensity": 2.2, "range": 45.0, "spotAngle": 62.0,
         "shadows": 0}]))
    write_json("Misc/CinematicCameraPositions.json", driving.cinematic_spots())
