"""The drive's helping hands: double-score, repair and new-tyre pickups along every world's roads,
and the beacons that mark the shops from afar (ShopIconSpawner). Each pickup is a trigger whose
operation is bound in the scene (PickupTrigger) and gets the pickup itself, to hide it."""
import signs
from content_pickups import _along
from scene import node

MC = "@/MenuController"

# kind -> the operation it calls, its colour and shape.
KINDS = {
    "DoubleScore": ("Pickups.DoubleScoreTrigger", "Props/Gold", "Sphere"),
    "Repair": ("DrivePause.RepairCarTrigger", "Props/CashGreen", "Box"),
    "Tire": ("DrivePause.TireTrigger", "Props/BarrelBlack", "Cylinder"),
}
SHARES = {"DoubleScore": (0.18, 0.62), "Repair": (0.35, 0.8), "Tire": (0.5, 0.92)}


def pickup(world, kind, k, x, z):
    call, material, mesh = KINDS[kind]
    y = world.ground_height(x, z) + 1.3
    look = node("Look", scale=[1.2, 1.2, 1.2] if mesh != "Cylinder" else [1.6, 0.5, 1.6],
                rot=[0, 0, 90] if mesh == "Cylinder" else [0, 0, 0],
                comps=[{"type": "MeshRenderer", "mesh": "Primitives/" + mesh, "materials": [material],
                        "castShadows": False}])
    return node("%s%d" % (kind, k), pos=[round(x, 2), round(y, 2), round(z, 2)], tag="pickup", comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [3, 3, 3]},
        {"type": "PickupTrigger", "onCarEnter": [{"target": MC, "call": call}]},
        {"type": "RotateGameObject", "rot_speed_y": 90, "local": False}], children=[look])


def pickups(world):
    """Two of each kind per world, on the middle of long roads where the car passes them."""
    roads = sorted([r for r in world.roads if r.zone not in ("offroad",) and r.length() > 300],
                   key=lambda r: r.name)
    out = []
    for i, kind in enumerate(KINDS):
        for k, t in enumerate(SHARES[kind]):
            r = roads[(i * 3 + k * 5) % len(roads)]
            (x, z), _ = _along(r, t)
            out.append(pickup(world, kind, k, x, z))
    return out


def shop_icons(world):
    out = []
    for name in ("CarShop", "TuningShop"):
        if name in world.landmarks:
            x, z = world.landmarks[name]
            # Over the hall behind the forecourt, where the mast stands clear of the road.
            out.append(node(name + "Icon", pos=[x, 12.5, z + 25],
                            comps=[{"type": "ShopIconSpawner", "iconNameToSpawn": name + "Icon"}]))
    return out


def sign_boards(world):
    """A board over each shop's hall front and over the race gate's banner, to read from afar."""
    out = []
    for name in ("CarShop", "TuningShop"):
        if name in world.landmarks:
            x, z = world.landmarks[name]
            out.append(signs.board(name, x, 17.5, z + 4.4, 34))
    if "RaceEntrance" in world.landmarks:
        x, z = world.landmarks["RaceEntrance"]
        out.append(signs.board("RaceGate", x, 9.4, z - 0.1, 15))
    return out


def place(world):
    return [node("Pickups", children=pickups(world)), node("ShopIcons", children=shop_icons(world)),
            node("Signs", children=sign_boards(world))]
