#!/usr/bin/env bash
# The garage's first start on a fresh save, seen through the save tool: test_garage_save.sh <carshop>
set -uo pipefail

carshop=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"
cd "$work"
save="$work/save.db"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$carshop" --headless --frames 10 --save "$save" >"$work/run1.out" 2>"$work/run1.err" ||
  fail "first garage start failed: $(cat "$work/run1.err")"
"$carshop" save export --save "$save" >"$work/first.json" || fail "save export failed"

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
"$carshop" --headless --frames 10 --save "$save" >"$work/run2.out" 2>"$work/run2.err" ||
  fail "second garage start failed: $(cat "$work/run2.err")"
"$carshop" save export --save "$save" >"$work/second.json" || fail "save export failed"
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
echo "garage save: ok"
