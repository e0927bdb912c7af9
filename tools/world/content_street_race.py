"""The street race's gate on the race plaza, beside the circuit's start straight: the car driven
through it goes to the race on the city's streets (tools/world/street_circuit.py)."""
import os

import street_circuit
from lib import paths
from scene import node


def place(world):
    if world.name != "Freeroam" or not os.path.exists(
            paths.written_or_committed(os.path.join("Misc", "StreetRaceEntrance.json"))):
        return []
    x, z = street_circuit.GATE
    # Across the plaza, its sign towards the start straight it is driven in from.
    return [node("StreetRaceEntrance", template="Misc/StreetRaceEntrance", pos=[x, 0, z], rot=[0, 270, 0])]
