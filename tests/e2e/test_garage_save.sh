#!/usr/bin/env bash
# The garage's first start on a fresh save, seen through the save tool: test_garage_save.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
save="$work/save.db"

# Each step needs the one before it.
run "first garage start" 0 --headless --frames 10 --save "$save" || finish
run "save export" 0 save export --save "$save" || finish
printf '%s\n' "$out" >"$work/first.json"

# The keys in the order they were first written, each with its type.
python3 - "$work/first.json" <<'PY' || exit 1
import json, sys
entries = json.load(open(sys.argv[1]))
keys = [e["key"] for e in entries]
car = ["CurrentRimID", "CurrentTireSizeID", "CurrentTireType", "CurrentVinylType", "CurrentVinylName",
       "CurrentBodyColor", "CurrentHoodColor", "CurrentRoofColor", "CurrentSpoilerColor", "CurrentCaliperColor",
       "CurrentRimColor", "CurrentWindowColor", "CurrentVinylColor",
       "CurrentBodySoftness", "CurrentHoodSoftness", "CurrentRoofSoftness", "CurrentSpoilerSoftness",
       "CurrentCaliperSoftness", "CurrentBodyMetallic", "CurrentHoodMetallic", "CurrentRoofMetallic",
       "CurrentSpoilerMetallic", "CurrentCaliperMetallic", "CurrentRimSoftness", "CurrentRimMetallic",
       "CurrentCamberValue", "CurrentSuspensionHeightValue", "CurrentCarPointMultiplier", "CurrentSpoilerID",
       "CurrentRoofScoopID", "CurrentTireSideID", "CurrentWindowStickerID", "CurrentWindowStickerType",
       "CurrentWindowStickerColor", "CurrentBuildType", "CurrentWeight", "StockCarViewDistance"]
expected = (["MainGarageOpenedNew", "CurrentGraphicsLevel", "DistanceUnit", "AudioVolume",
             "CarViewDistanceMultiplier", "CurrentCarID", "090"] + ["090" + k for k in car] + ["GameStatus"])
if keys != expected:
    extra = [k for k in keys if k not in expected]
    missing = [k for k in expected if k not in keys]
    sys.exit(f"FAIL: first-start keys differ; extra {extra}, missing {missing}, order {keys}")
value = {e["key"]: (e["type"], e["value"]) for e in entries}
checks = {"CurrentGraphicsLevel": ("int", 1), "DistanceUnit": ("string", "KM"), "AudioVolume": ("float", 1.0),
          "CarViewDistanceMultiplier": ("float", 1.0), "CurrentCarID": ("string", "090"), "090": ("int", 1),
          "GameStatus": ("int", 1), "MainGarageOpenedNew": ("int", 1), "090CurrentTireType": ("string", "Standard"),
          "090CurrentBodySoftness": ("float", 0.97), "090CurrentWindowStickerType": ("string", "First")}
for k, (t, v) in checks.items():
    got = value[k]
    if got[0] != t or (got[1] != v and not (t == "float" and abs(got[1] - v) < 1e-6)):
        sys.exit(f"FAIL: {k} is {got}, expected {(t, v)}")
colour = value["090CurrentBodyColor"]
if colour[0] != "string" or len(colour[1]) != 24:
    sys.exit(f"FAIL: 090CurrentBodyColor is not a stored colour: {colour}")
PY

# A second start adds one to the start count and writes nothing else.
run "second garage start" 0 --headless --frames 10 --save "$save" || finish
run "save export" 0 save export --save "$save" || finish
printf '%s\n' "$out" >"$work/second.json"
python3 - "$work/first.json" "$work/second.json" <<'PY' || exit 1
import json, sys
first = json.load(open(sys.argv[1]))
second = json.load(open(sys.argv[2]))
count = {e["key"]: e["value"] for e in second}["MainGarageOpenedNew"]
if count != 2:
    sys.exit(f"FAIL: MainGarageOpenedNew after the second start is {count}, expected 2")
strip = lambda entries: [e for e in entries if e["key"] != "MainGarageOpenedNew"]
if strip(first) != strip(second):
    sys.exit("FAIL: the second start changed other keys")
PY
finish "garage save: ok"
