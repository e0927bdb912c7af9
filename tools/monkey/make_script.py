#!/usr/bin/env python3
"""Writes a long random scenario script for a soak run: taps on buttons the player can see,
presses anywhere, drags, double taps and taps during fades, challenges' bet screens, keys, axes, scene changes through the loader to every scene, the
market and the pause menu in between. The same seed writes the same script, and the script
seeds the in-game monkey, so a failing run replays from its seed.

    make_script.py SEED SECONDS [--data DIR] > script.json
"""
import argparse
import json
import os
import random
import sys

KEYS = ["up", "down", "left", "right", "space", "w", "a", "s", "d", "left shift", "return", "escape",
        "n", "h", "c", "r"]
AXES = ["Horizontal", "Vertical"]
# Buttons a player keeps coming back to: the market and the pause menu, wherever they are.
FAVOURITES = ["MarketButton", "PauseButton", "CloseButton", "BackButton", "GetButton", "YesButton", "ResumeButton"]


# Scenes only a developer opens (with --scene): they have no screens to leave by, so the soak's
# dead-end watch would stop in each of them. Their own e2e scripts load them.
DEVELOPER_SCENES = {"SceneLoader", "Demo", "TestTrack", "TrafficTest"}


def scenes(data):
    names = sorted(f[:-5] for f in os.listdir(os.path.join(data, "Scenes")) if f.endswith(".json"))
    return [n for n in names if n not in DEVELOPER_SCENES]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("seed", type=int)
    p.add_argument("seconds", type=float, help="game seconds the script lasts, roughly")
    p.add_argument("--data", default=os.path.join(os.path.dirname(__file__), "..", "..", "data"))
    a = p.parse_args()
    rnd = random.Random(a.seed)
    all_scenes = scenes(a.data)
    steps = [{"comment": f"monkey soak, seed {a.seed}", "call": "Monkey.Seed", "arg": a.seed % 2147483647},
             # Plenty of money, so purchases and unlocks happen instead of the market every time.
             {"set": {"store": "Cash", "int": rnd.randint(0, 5_000_000)}},
             {"set": {"store": "Diamond", "int": rnd.randint(0, 5000)}}]
    t = 0.0
    visit = list(all_scenes)
    rnd.shuffle(visit)
    while t < a.seconds:
        r = rnd.random()
        if r < 0.05:
            # An impatient player: the same button twice at once, or taps while the last one's fade runs.
            if rnd.random() < 0.5:
                steps.append({"call": "Monkey.DoubleTap"})
            else:
                for _ in range(rnd.choice([2, 3])):
                    steps.append({"call": "Monkey.Tap"})
                    steps.append({"frames": rnd.choice([1, 2, 3])})
            steps.append({"frames": 2})
            t += 0.1
        elif r < 0.08:
            # A challenge's bet screen, as if the car had driven into its marker.
            steps.append({"call": "Monkey.Challenge"})
            steps.append({"frames": 10})
            t += 0.2
        elif r < 0.42:
            steps.append({"call": "Monkey.Tap"})
            frames = rnd.choice([1, 2, 5, 10, 20, 40])
            steps.append({"frames": frames})
            t += frames / 60
        elif r < 0.52:
            steps.append({"call": "Monkey.TapNamed", "arg": rnd.choice(FAVOURITES)})
            steps.append({"frames": rnd.choice([2, 10, 30])})
            t += 0.3
        elif r < 0.60:
            steps.append({"call": rnd.choice(["Monkey.Poke", "Monkey.Drag"])})
            steps.append({"frames": rnd.choice([1, 5, 15])})
            t += 0.1
        elif r < 0.75:
            hold = round(rnd.choice([0.05, 0.2, 0.5, 1.0, 2.0]), 2)
            steps.append({"key": rnd.choice(KEYS), "hold": hold})
            t += hold
        elif r < 0.85:
            hold = round(rnd.choice([0.1, 0.5, 1.5]), 2)
            steps.append({"axis": rnd.choice(AXES), "value": round(rnd.uniform(-1, 1), 3), "hold": hold})
            t += hold
        elif r < 0.90:
            # Every scene in turn, then again in another order.
            if not visit:
                visit = list(all_scenes)
                rnd.shuffle(visit)
            steps.append({"call": "SceneLoader.Open", "arg": visit.pop()})
            steps.append({"wait": 1.0})
            t += 1.0
        else:
            w = round(rnd.choice([0.5, 1.0, 3.0]), 1)
            steps.append({"wait": w})
            t += w
    steps.append({"frames": 10})
    # The watch checks every frame; a last check and the error count close the run.
    steps.append({"call": "Monkey.Check"})
    steps.append({"expect": {"errors": 0}})
    json.dump(steps, sys.stdout, indent=0)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
