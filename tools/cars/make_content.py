#!/usr/bin/env python3
"""Writes every car resource into data/Resources: the car templates, parts models, shadows and
brake-light materials, the rims and tyres, the shared car materials, the plain vinyl, the
effects and the camera rig. Run it after changing anything here; the output is deterministic."""

import cars
import driving
import misc
import wheels
from content import write_json


def main():
    misc.write_materials()
    misc.write_textures(cars.blob_shadow)
    misc.write_sounds()
    misc.write_templates()
    wheels.write_rims()
    wheels.write_tyres()
    cars.write_all()
    rig = driving.camera_rig()
    if rig:
        write_json("QuixCamera.json", rig)


if __name__ == "__main__":
    main()
