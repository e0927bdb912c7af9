"""The cars: stock records, body proportions and the three templates of each car (the full car,
its menu parts model and its ground shadow), plus its brake-light material."""

import math

import bodies
import driving
from bodies import Geometry
from content import node, write_json, write_material

CARS = [
    dict(id="010", name="Kei Van", style="van", level=1, price=6000, diamond=False,
         color=(0.93, 0.91, 0.84), caliper=(0.55, 0.56, 0.6), rim_color=(0.86, 0.86, 0.88), rim="050", tire="070",
         window=(0.05, 0.06, 0.08, 0.35), rim_soft=0.6, rim_metal=0.4,
         torque=1100, top=140, handling=0.2, gear=0.7, offroad=1.6, camber=0.0, height=0.14, view=5.4, head=0.7,
         weight=850, car_type="Van", fuel="Petrol", points=1.0, rear_light=(1, 0.12, 0.05),
         spoiler="roof", extras=("van_slider",),
         body=dict(L=3.4, W=1.48, ws=0.82, fo=0.5, wb=2.4, clr=0.16, yB=0.9, nose_drop=0.05, yR=1.86,
                   zWs=1.35, zRf=1.0, zRr=-1.62, zRw=-1.66, gw=0.9)),
    dict(id="020", name="Saloon", style="sedan", level=2, price=15000, diamond=False,
         color=(0.45, 0.05, 0.07), caliper=(0.7, 0.7, 0.72), rim_color=(0.78, 0.79, 0.82), rim="020", tire="040",
         window=(0.04, 0.05, 0.07, 0.55), rim_soft=0.85, rim_metal=0.8,
         torque=1800, top=185, handling=0.3, gear=0.55, offroad=1.0, camber=0.0, height=0.12, view=6.0, head=0.8,
         weight=1350, car_type="Sedan", fuel="Petrol", points=1.1, rear_light=(1, 0.05, 0.05),
         spoiler="lip", extras=(),
         body=dict(L=4.6, W=1.8, ws=1.0, fo=0.95, wb=2.75, clr=0.17, yB=0.9, nose_drop=0.07, yR=1.44, deck_rise=0.04,
                   zWs=0.85, zRf=0.2, zRr=-0.95, zRw=-1.45)),
    dict(id="030", name="Workhorse Pickup", style="pickup", level=3, price=24000, diamond=False,
         color=(0.12, 0.3, 0.17), caliper=(0.25, 0.25, 0.27), rim_color=(0.2, 0.2, 0.22), rim="090", tire="060",
         window=(0.03, 0.04, 0.04, 0.5), rim_soft=0.4, rim_metal=0.2,
         torque=2400, top=175, handling=0.22, gear=0.6, offroad=2.6, camber=0.0, height=0.2, view=6.8, head=0.85,
         weight=1900, car_type="Pickup", fuel="Diesel", points=1.2, rear_light=(1, 0.1, 0.02),
         spoiler="none", extras=("bed", "fender_flares", "mud_flaps", "bull_bar"),
         body=dict(L=5.1, W=1.9, ws=1.12, fo=1.0, wb=3.1, clr=0.32, yF=0.66, yB=1.12, nose_drop=0.05, yR=1.84,
                   zWs=0.85, zRf=0.45, zRr=-0.55, zRw=-0.58, gw=0.88)),
    dict(id="040", name="Big Block", style="muscle", level=4, price=38000, diamond=False,
         color=(0.95, 0.42, 0.05), caliper=(0.1, 0.1, 0.1), rim_color=(0.85, 0.85, 0.86), rim="060", tire="030",
         window=(0.02, 0.02, 0.03, 0.6), rim_soft=0.9, rim_metal=0.9,
         torque=3000, top=230, handling=0.28, gear=0.5, offroad=0.9, camber=1.0, height=0.1, view=6.3, head=0.9,
         weight=1600, car_type="Muscle", fuel="Petrol", points=1.3, rear_light=(1, 0.04, 0.02),
         spoiler="lip", extras=("hood_scoop", "racing_stripes"),
         body=dict(L=4.8, W=1.9, ws=1.0, rear_wx=1.25, fo=1.05, wb=2.8, clr=0.15, yB=0.86, hood_rise=0.03, nose_drop=0.04,
                   yR=1.3, deck_rise=0.03, zWs=0.55, zRf=0.0, zRr=-0.85, zRw=-1.5)),
    dict(id="050", name="Ridge Runner", style="suv", level=5, price=120, diamond=True,
         color=(0.2, 0.22, 0.25), caliper=(0.85, 0.55, 0.05), rim_color=(0.12, 0.12, 0.13), rim="030", tire="050",
         window=(0.02, 0.02, 0.02, 0.7), rim_soft=0.7, rim_metal=0.5,
         torque=2600, top=200, handling=0.3, gear=0.55, offroad=3.0, camber=0.0, height=0.22, view=7.0, head=0.85,
         weight=2100, car_type="SUV", fuel="Diesel", points=1.4, rear_light=(1, 0.08, 0.05),
         spoiler="roof", extras=("roof_rails", "fender_flares", "spare_wheel"),
         body=dict(L=4.7, W=1.95, ws=1.18, fo=0.9, wb=2.85, clr=0.3, yF=0.7, yB=1.12, nose_drop=0.06, yR=1.8,
                   zWs=0.95, zRf=0.35, zRr=-2.05, zRw=-2.12, gw=0.86)),
    dict(id="060", name="Gravel Hatch", style="rally", level=6, price=65000, diamond=False,
         color=(0.95, 0.95, 0.96), caliper=(0.9, 0.75, 0.05), rim_color=(0.95, 0.95, 0.95), rim="080", tire="060",
         window=(0.02, 0.03, 0.05, 0.45), rim_soft=0.7, rim_metal=0.3,
         torque=2500, top=215, handling=0.45, gear=0.4, offroad=2.8, camber=2.0, height=0.18, view=5.8, head=1.0,
         weight=1250, car_type="Rally", fuel="Petrol", points=1.5, rear_light=(1, 0.1, 0.1),
         spoiler="big", extras=("roof_scoop", "light_pod", "mud_flaps", "fender_flares", "hood_vents"),
         body=dict(L=4.0, W=1.8, ws=0.98, fo=0.82, wb=2.55, clr=0.24, yB=0.92, nose_drop=0.07, yR=1.46,
                   zWs=0.85, zRf=0.25, zRr=-1.4, zRw=-1.8)),
    dict(id="070", name="Coupe GT", style="coupe", level=8, price=250, diamond=True,
         color=(1.0, 0.8, 0.05), caliper=(0.05, 0.05, 0.05), rim_color=(0.15, 0.15, 0.16), rim="070", tire="020",
         window=(0.02, 0.02, 0.02, 0.65), rim_soft=0.95, rim_metal=0.7,
         torque=3200, top=265, handling=0.5, gear=0.35, offroad=0.8, camber=3.0, height=0.08, view=6.2, head=1.0,
         weight=1380, car_type="Sport", fuel="Petrol", points=1.7, rear_light=(1, 0.02, 0.08),
         spoiler="lip", extras=("hood_vents",),
         body=dict(L=4.4, W=1.86, ws=1.0, rear_wx=1.1, fo=0.95, wb=2.6, clr=0.12, yF=0.52, yB=0.8, nose_drop=0.1, yR=1.24,
                   deck_rise=0.02, zWs=0.6, zRf=0.0, zRr=-0.7, zRw=-1.55)),
    dict(id="080", name="Apex Hyper", style="super", level=10, price=600, diamond=True,
         color=(0.42, 0.1, 0.75), caliper=(0.95, 0.85, 0.1), rim_color=(0.1, 0.1, 0.1), rim="040", tire="010",
         window=(0.01, 0.01, 0.02, 0.75), rim_soft=0.95, rim_metal=0.9,
         torque=4200, top=320, handling=0.6, gear=0.25, offroad=0.8, camber=2.0, height=0.06, view=6.5, head=1.0,
         weight=1300, car_type="Super", fuel="Petrol", points=2.0, rear_light=(1, 0.02, 0.02),
         spoiler="big", extras=("side_intakes", "engine_slats", "diffuser"),
         body=dict(L=4.5, W=2.0, ws=1.02, rear_wx=1.3, fo=1.05, wb=2.7, clr=0.1, yF=0.52, yB=0.72, nose_drop=0.14, yR=1.12,
                   deck_rise=0.06, zWs=0.7, zRf=0.05, zRr=-0.6, zRw=-1.1, gw=0.8)),
    dict(id="090", name="City Hatch", style="hatch", level=1, price=5000, diamond=False,
         color=(0.2, 0.52, 0.86), caliper=(0.6, 0.6, 0.62), rim_color=(0.82, 0.83, 0.85), rim="010", tire="050",
         window=(0.04, 0.05, 0.06, 0.45), rim_soft=0.8, rim_metal=0.6,
         torque=1500, top=165, handling=0.25, gear=0.6, offroad=1.2, camber=0.0, height=0.12, view=5.6, head=0.75,
         weight=1050, car_type="Hatchback", fuel="Petrol", points=1.0, rear_light=(1, 0.1, 0.05),
         spoiler="roof", extras=(),
         body=dict(L=3.9, W=1.72, ws=0.95, fo=0.8, wb=2.5, clr=0.17, yB=0.88, nose_drop=0.08, yR=1.42,
                   zWs=0.85, zRf=0.25, zRr=-1.35, zRw=-1.75)),
]


def engine_pitch(car):
    """Maximum engine-sound pitch per engine level: quicker cars rev higher."""
    base = 1.45 + (car["top"] - 140) / 180 * 0.35
    return [base + 0.03 * level for level in range(21)]


def stock_record(car):
    return {
        "type": "StockCarProperties",
        "carID": car["id"], "requiredLevel": car["level"], "price": car["price"], "diamondPrice": car["diamond"],
        "stockColor": list(car["color"]) + [1.0], "stockBodySoftness": 0.97,
        "stockRimColor": list(car["rim_color"]) + [1.0],
        "stockTireSizeID": car["tire"], "stockTireType": "Standard", "stockRimID": car["rim"],
        "stockTorque": car["torque"], "stockTopSpeed": car["top"], "stockHandling": car["handling"],
        "stockTireTime": 600.0, "stockDurability": 100.0, "stockTransmissionType": "Automatic",
        "stockGearDelay": car["gear"],
        "stockAccelerationMenu": car["torque"] / 5000, "stockTopSpeedMenu": car["top"] / 350,
        "stockHandlingMenu": car["handling"],
        "electricLevel": 0,
        "stockRimMetallic": car["rim_metal"], "stockRimSoftness": car["rim_soft"],
        "stockWindowColor": list(car["window"]),
        "stockBuildType": "Street",
        "stockCamber": car["camber"], "stockSuspensionHeight": car["height"],
        "stockCarAttraction": 0.0, "stockLevelPointMultiplier": car["points"],
        "stockFrontLightColor": [1.0, 0.97, 0.9, 1.0], "stockRearLightColor": list(car["rear_light"]) + [1.0],
        "stockCarViewDistance": car["view"],
        "stockCaliperColor": list(car["caliper"]) + [1.0],
        "stockOffroadAbility": car["offroad"], "aerodynamicMultiplier": 1.0,
        "carType": car["car_type"], "fuelType": car["fuel"], "weight": car["weight"],
        "headLensStrenght": car["head"],
    }


FLARE_KINDS = [
    # group object, key in Geometry.lights, colour, brightness, size, fading component
    ("BrakeLights", "brake", (1.0, 0.08, 0.04, 1.0), 1.0, 0.9, "RearLensFlare"),
    ("HeadLights", "head", (1.0, 0.97, 0.88, 1.0), 1.0, 1.4, "FrontLens"),
    ("ReverseLights", "reverse", (1.0, 1.0, 1.0, 1.0), 0.6, 0.6, None),
    ("Indicators", "indicator", (1.0, 0.6, 0.05, 1.0), 0.8, 0.5, None),
    ("BackLights", "back", (1.0, 0.1, 0.05, 1.0), 0.5, 0.7, "RearLensFlare"),
]


def lens_flares(g, base):
    groups = []
    for group, key, color, brightness, size, fader in FLARE_KINDS:
        children = []
        for i, p in enumerate(g.lights[key]):
            name = f"{group}{i}"
            comps = [{"type": "LensFlare", "brightness": brightness, "color": list(color), "size": size}]
            if fader:
                comps.append({"type": fader, "lf": f"@{base}/{group}/{name}", "sb": brightness})
            children.append(node(name, pos=p, comps=comps))
        groups.append(node(group, children=children))
    return node("LensFlares", children=groups)


def shadow_projector(car, g, name="ShadowProjector"):
    return node(name, pos=(0, g.yR + 1.2, (g.zF + g.zB) / 2), rot=(90, 0, 0), comps=[{
        "type": "Projector", "material": f"CarShadows/{car['id']}_Shadow", "orthographic": True,
        "orthographicSize": g.L / 2 + 0.25, "aspectRatio": (g.W + 0.4) / (g.L + 0.5), "nearClip": 0.1,
        "farClip": g.yR + 1.6}])


def parts_subtree(car, g):
    """The body parts, the wheel anchors and the calipers: shared by the full car and the menu model."""
    wheels = node("Wheels", children=bodies.wheel_anchors(g))
    roof_scoop = node("RoofScoopPosition", pos=(0, g.yR + 0.05, g.zRf - 0.3))
    return node("Parts", children=[node("Body", children=bodies.body(g)), wheels, node("Calipers", children=bodies.calipers(g)),
                                   roof_scoop])


def parts_keeper(prefix):
    return {"type": "PartKeeperSimple", "partsParentPosition": f"@{prefix}Parts",
            "wheelPositions": [f"@{prefix}Parts/Wheels/{n}" for n in ("WheelFL", "WheelFR", "WheelRL", "WheelRR")],
            "roofScoopPosition": f"@{prefix}Parts/RoofScoopPosition"}


def full_car(car):
    g = Geometry(car)
    parts = parts_subtree(car, g)  # fills g.lights
    cid = car["id"]
    hood_cam = node("HoodCamera", pos=(0, g.hood_top() + 0.22, g.zWs - 0.05), active=False, comps=driving.camera_anchor())
    inside_cam = node("InsideCamera", pos=(-g.gw * 0.48, g.yB + 0.3, (g.zRf + g.zRr) / 2 - 0.05), active=False,
                      comps=driving.camera_anchor())
    chassis = node("Chassis", children=[parts, hood_cam, inside_cam, lens_flares(g, "Chassis/LensFlares"),
                                        shadow_projector(car, g)] + driving.body_colliders(g))
    keeper = {"type": "CarKeeper", "hoodCameraTransform": "@Chassis/HoodCamera", "insideCameraTransform": "@Chassis/InsideCamera",
              "wheelTransforms": "@Chassis/Parts/Wheels", "shadowProjector": "@Chassis/ShadowProjector", "skidAudioPitch": 1.0,
              "updateEnginePitch": car["style"] != "van", "enginePitch": engine_pitch(car)}
    flares = {"type": "LensFlaresArray", "brakelights": "@Chassis/LensFlares/BrakeLights",
              "headlights": "@Chassis/LensFlares/HeadLights", "reverselights": "@Chassis/LensFlares/ReverseLights",
              "indicators": "@Chassis/LensFlares/Indicators", "backlights": "@Chassis/LensFlares/BackLights"}
    comps = [stock_record(car), keeper, parts_keeper("Chassis/"), flares] + driving.car_components(car, g)
    follow = node("c", pos=(0, g.yR * 0.75, 0))
    children = [follow, chassis, driving.wheel_colliders(car, g)] + driving.sound_objects(car)
    return node(f"{cid}_Car", comps=comps, children=children), g


def parts_model(car):
    g = Geometry(car)
    parts = parts_subtree(car, g)
    comps = [parts_keeper(""), driving.shadow_editor()]
    return node(f"{car['id']}_PartsSimple", comps=[c for c in comps if c], children=[parts])


def shadow(car, g):
    return node(car["id"], children=[shadow_projector(car, g, "Projector")])


def write_car(car):
    cid = car["id"]
    root, g = full_car(car)
    write_json(f"CarPrefabs/{cid}_Car.json", root)
    write_json(f"CarPartsSimple/{cid}_PartsSimple.json", parts_model(car))
    write_json(f"CarShadows/{cid}.json", shadow(car, g))
    write_material(f"CarShadows/{cid}_Shadow", "Projector", colors={"_Color": (0, 0, 0, 0.75)},
                   textures={"_MainTex": "CarShadows/BlobShadow"}, render_queue=3000)
    r, gg, b = car["rear_light"]
    write_material(f"BrakeLightMaterials/{cid}", "Emissive",
                   colors={"_Color": (r * 0.6, gg * 0.6, b * 0.6, 1), "_EmissionColor": (r, gg, b, 1)},
                   floats={"_Intensity": 1.0}, comment=f"Tail and brake lamps of car {cid}; the brakes raise _Intensity.")


def write_all():
    for car in CARS:
        write_car(car)
    return CARS


def blob_shadow(x, y, size=64):
    """A soft rounded-rectangle shadow, darkest under the middle of the car."""
    u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
    d = max(0.0, (abs(u) ** 4 + abs(v) ** 4) ** 0.25)
    a = max(0.0, min(1.0, (1.0 - d) / 0.35)) ** 1.5
    return (0, 0, 0, a)


__all__ = ["CARS", "write_all", "blob_shadow", "math"]
